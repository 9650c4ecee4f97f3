package com.zembrix.exithooks;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.pul.CaptureState;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaException;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.utility.ProactiveImageSourceAdapter;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * A program that exits while a router captures, in the way its argument names
 * ({@link ExitHookTest.Exit}): with a shutdown hook of its own that stops, closes or restarts what
 * captures, or with fetching threads that idle in the SDK. Run as a child JVM; it prints "exiting"
 * right before it calls {@code System.exit}.
 */
public final class ExitWithHooks {
    private ExitWithHooks() {
    }

    public static void main(String[] args) throws Exception {
        ExitHookTest.Exit how = ExitHookTest.Exit.valueOf(args[0]);
        OrvantaRouter router = new OrvantaRouter();
        router.initSettings(Blank.SETTINGS);
        ProactiveImageSourceAdapter input = new Blank.Fetching();
        router.setInput(input);
        if (how == ExitHookTest.Exit.SLOW_LISTENER_OF_THE_STOP) {
            router.addCaptureStateListener(state -> {
                if (state == CaptureState.CSS_STOPPED) {
                    sleep(20);
                }
            });
        }
        // What fetches besides the router's input.
        ProactiveImageSourceAdapter idle = null;
        switch (how) {
            case CLOSES_AN_ADAPTER_AFTER_THE_ROUTER:
                // Fetching all the while, dropping the oldest image.
                idle = new Blank.Fetching();
                idle.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_UPDATE);
                break;
            case IDLE_AFTER_THE_INPUT_WAS_REPLACED:
                input.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_BLOCK);
                input.setMaxImageCount(2);
                break;
            case IDLE_WITH_A_FULL_BUFFER:
                idle = new Blank.Fetching();
                idle.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_BLOCK);
                idle.setMaxImageCount(2);
                break;
            case IDLE_WITH_A_LONG_FETCH_INTERVAL:
                idle = new Blank.Fetching();
                idle.setImageFetchInterval(30_000);
                break;
            case FROM_FETCH_IMAGE_CLOSES_ITS_ADAPTER:
                idle = new Blank.Fetching() {
                    private int fetched;

                    @Override
                    protected ImageData fetchImage() {
                        if (++fetched == 8) {
                            exit();
                        }
                        return super.fetchImage();
                    }
                };
                idle.setBufferOverflowProtectionMode(ImageSourceAdapter.BOPM_UPDATE);
                break;
            default:
                break;
        }
        CountDownLatch captured = new CountDownLatch(8);
        AtomicBoolean exited = new AtomicBoolean();
        router.addResultReceiver(new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                result.close();
                captured.countDown();
                if (how.fromReceiver && captured.getCount() == 0 && exited.compareAndSet(false, true)) {
                    exit();
                }
            }
        });
        ProactiveImageSourceAdapter stand = idle;
        Runtime.getRuntime().addShutdownHook(new Thread(() -> hook(how, router, stand)));
        if (idle != null) {
            idle.startFetching();
        }
        router.startCapturing(Blank.TEMPLATE);
        captured.await();
        if (how == ExitHookTest.Exit.IDLE_AFTER_THE_INPUT_WAS_REPLACED) {
            // The router started the first input's fetching; nothing stops it once it is replaced.
            router.setInput(new Blank.Fetching());
        }
        if (idle != null) {
            // Idle: the buffer full, or the interval begun.
            sleep(50);
        }
        if (!how.fromReceiver && how != ExitHookTest.Exit.FROM_FETCH_IMAGE_CLOSES_ITS_ADAPTER) {
            exit();
        }
        Thread.sleep(60_000);
    }

    private static void hook(ExitHookTest.Exit how, OrvantaRouter router, ProactiveImageSourceAdapter idle) {
        switch (how) {
            case SLOW_LISTENER_OF_THE_STOP:
                router.stopCapturing();
                router.close();
                break;
            case CLOSES_AN_ADAPTER_AFTER_THE_ROUTER:
                router.stopCapturing();
                router.close();
                idle.close();
                break;
            case RESTARTS_AND_STOPS:
            case FROM_A_RECEIVER_RESTARTS_AND_STOPS:
                // Once the bridge's own hook has done what it does.
                sleep(300);
                try {
                    router.startCapturing(Blank.TEMPLATE);
                } catch (OrvantaException running) {
                    // The run before has not stopped yet.
                }
                router.stopCapturing();
                break;
            case FROM_A_RECEIVER_CLOSES:
                router.close();
                break;
            case FROM_A_RECEIVER_STOPS:
                router.stopCapturing();
                break;
            case FROM_FETCH_IMAGE_CLOSES_ITS_ADAPTER:
                idle.close();
                break;
            default:
                break;
        }
    }

    static void exit() {
        System.out.println("exiting");
        System.out.flush();
        System.exit(0);
    }

    static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
