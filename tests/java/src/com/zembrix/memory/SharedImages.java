package com.zembrix.memory;

import com.zembrix.core.IntermediateResultExtraInfo;
import com.zembrix.core.basic_structures.CapturedResultItem;
import com.zembrix.core.basic_structures.ImageData;
import com.zembrix.core.basic_structures.ImagePixelFormat;
import com.zembrix.core.basic_structures.OriginalImageResultItem;
import com.zembrix.core.intermediate_results.ColourImageUnit;
import com.zembrix.core.intermediate_results.IntermediateResultUnitType;
import com.zembrix.pul.CapturedResult;
import com.zembrix.pul.CapturedResultReceiver;
import com.zembrix.pul.IntermediateResultReceiver;
import com.zembrix.pul.OrvantaRouter;
import com.zembrix.test.CountedImages;
import com.zembrix.test.RouterControl;
import com.zembrix.test.Waits;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * A child JVM, run with the serial collector and a limit of 64 MiB, that keeps Java objects showing
 * native images of 1 MiB, several objects an image, then lets them all go and keeps fresh results
 * just under the limit. It prints the full collections of each phase: "shown N" while the objects
 * are kept, "after M" for the fresh results.
 */
public final class SharedImages {
    static final int SIDE = 1024;
    /** Fresh results of 1 MiB kept after the first phase: under the limit by 8 MiB. */
    static final int AFTER = 56;

    /** Which objects show the images. */
    public enum Way {
        /** 24 results, and three items taken from each by {@code getItem(0)}. */
        ITEMS_OF_ONE_RESULT,
        /** 20 results, their items, and that item taken from two other results it was added to. */
        ITEMS_ACROSS_RESULTS,
        /** 24 results of continuous capturing, the item of the typed callback and the result's item. */
        RECEIVER,
        /** 24 colour image units that an intermediate-result receiver gets, and two images of each. */
        UNIT_IMAGES,
        /** 96 results, 96 MiB of images of their own, and their items: past the limit. */
        DISTINCT_IMAGES,
    }

    private SharedImages() {
    }

    public static void main(String[] args) throws Exception {
        Way way = Way.valueOf(args[0]);
        ImageData image = new ImageData(new byte[SIDE * SIDE], SIDE, SIDE, SIDE, ImagePixelFormat.IPF_GRAYSCALED, 0,
                null);
        long liveImages = RouterControl.liveImages();
        try (OrvantaRouter router = new OrvantaRouter()) {
            router.initSettings("{\"Templates\": [{\"Name\": \"Keep\", \"OutputOriginalImage\": 1, "
                    + "\"MaxParallelTasks\": 4}, {\"Name\": \"Plain\"}]}");
            long before = HeldResults.fullCollections();
            List<List<AutoCloseable>> shown = show(way, router, image);
            System.out.println("shown " + (HeldResults.fullCollections() - before));
            // The objects of an image closed from the first, or from the last, or left to the cleaner.
            for (int index = 0; index < shown.size(); index++) {
                List<AutoCloseable> objects = new ArrayList<>(shown.get(index));
                if (index % 3 == 1) {
                    Collections.reverse(objects);
                }
                if (index % 3 != 2) {
                    for (AutoCloseable object : objects) {
                        object.close();
                    }
                }
            }
            shown.clear();
            Waits.collectUntil(() -> RouterControl.liveImages() <= liveImages);
            before = HeldResults.fullCollections();
            List<CapturedResult> kept = new ArrayList<>();
            for (int index = 0; index < AFTER; index++) {
                kept.add(router.capture(image, "Keep"));
            }
            System.out.println("after " + (HeldResults.fullCollections() - before));
            for (CapturedResult result : kept) {
                result.close();
            }
        }
    }

    // The objects that show each image, an image's together.
    private static List<List<AutoCloseable>> show(Way way, OrvantaRouter router, ImageData image) {
        List<List<AutoCloseable>> shown = Collections.synchronizedList(new ArrayList<>());
        switch (way) {
            case ITEMS_OF_ONE_RESULT -> {
                for (int index = 0; index < 24; index++) {
                    CapturedResult result = router.capture(image, "Keep");
                    shown.add(List.of(result, result.getItem(0), result.getItem(0), result.getItem(0)));
                }
            }
            case ITEMS_ACROSS_RESULTS -> {
                for (int index = 0; index < 20; index++) {
                    CapturedResult result = router.capture(image, "Keep");
                    CapturedResultItem item = result.getItem(0);
                    List<AutoCloseable> objects = new ArrayList<>(List.of(result, item));
                    for (int other = 0; other < 2; other++) {
                        try (CapturedResult plain = router.capture(image, "Plain")) {
                            plain.addItem(item);
                            objects.add(plain.getItem(plain.getItemsCount() - 1));
                        }
                    }
                    shown.add(objects);
                }
            }
            case RECEIVER -> {
                // Each thread is attached for one callback: the typed callbacks' items join the
                // results' objects in the order they came.
                List<AutoCloseable> items = Collections.synchronizedList(new ArrayList<>());
                CapturedResultReceiver keeping = new CapturedResultReceiver() {
                    @Override
                    public void onCapturedResultReceived(CapturedResult result) {
                        shown.add(new ArrayList<>(List.of(result, result.getItem(0))));
                    }

                    @Override
                    public void onOriginalImageResultReceived(OriginalImageResultItem item) {
                        items.add(item);
                    }
                };
                router.addResultReceiver(keeping);
                try (CountedImages pages = new CountedImages(() -> image, 24)) {
                    router.setInput(pages);
                    router.startCapturing("Keep", true);
                    router.setInput(null);
                }
                router.removeResultReceiver(keeping);
                for (int index = 0; index < items.size(); index++) {
                    shown.get(index % shown.size()).add(items.get(index));
                }
            }
            case UNIT_IMAGES -> {
                IntermediateResultReceiver keeping = new IntermediateResultReceiver() {
                    @Override
                    public void onColourImageUnitReceived(ColourImageUnit unit, IntermediateResultExtraInfo info) {
                        shown.add(List.of(unit, (AutoCloseable) unit.getImageData(),
                                (AutoCloseable) unit.getImageData()));
                    }
                };
                keeping.getObservationParameters().setObservedResultUnitTypes(
                        IntermediateResultUnitType.IRUT_COLOUR_IMAGE);
                keeping.getObservationParameters().addObservedTask("task-Plain");
                router.getIntermediateResultManager().addResultReceiver(keeping);
                for (int index = 0; index < 24; index++) {
                    router.capture(image, "Plain").close();
                }
                router.getIntermediateResultManager().removeResultReceiver(keeping);
            }
            case DISTINCT_IMAGES -> {
                for (int index = 0; index < 96; index++) {
                    CapturedResult result = router.capture(image, "Keep");
                    shown.add(List.of(result, result.getItem(0)));
                }
            }
            default -> throw new IllegalArgumentException(way.name());
        }
        System.out.println("images " + shown.size() + ", objects " + shown.stream().mapToInt(List::size).sum());
        return new ArrayList<>(shown);
    }
}
