package com.zembrix.exits;

import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImageSourceAdapter;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ThreadLocalRandom;

/** A program that exits while sixteen workers capture: run as a child JVM by the test. */
public final class ExitWhileCapturing {
    static final int SIDE = 160;

    private ExitWhileCapturing() {
    }

    public static void main(String[] args) throws InterruptedException {
        OrvantaRouter router = new OrvantaRouter();
        router.initSettings("{\"Templates\":[{\"Name\":\"Exit\",\"MaxParallelTasks\":16}]}");
        router.setInput(new ImageSourceAdapter() {
            @Override
            public boolean hasNextImageToFetch() {
                return true;
            }

            @Override
            public ImageData getImage() {
                byte[] pixels = new byte[SIDE * SIDE];
                ThreadLocalRandom.current().nextBytes(pixels);
                return new ImageData(pixels, SIDE, SIDE, SIDE, 2, 0, null);
            }
        });
        CountDownLatch capturing = new CountDownLatch(16);
        router.addResultReceiver(new CapturedResultReceiver() {
            @Override
            public void onCapturedResultReceived(CapturedResult result) {
                result.close();
                capturing.countDown();
            }
        });
        router.startCapturing("Exit");
        capturing.await();
        Thread.sleep(ThreadLocalRandom.current().nextInt(20));
        System.out.println("capturing");
        System.exit(0);
    }
}
