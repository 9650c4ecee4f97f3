package com.zembrix.core.basic_structures;

/**
 * Which colour channels a router uses of the images it fetches from an image source adapter: the
 * values of {@link ImageSourceAdapter#setColourChannelUsageType(int)}. The adapter keeps the
 * value for the router; its buffer does not change images.
 *
 * <p>Holds constants only; safe to use from any thread.
 */
public final class ColourChannelUsageType {
    /** The SDK chooses; the default. */
    public static final int CCUT_AUTO = 0;
    /** Every channel. */
    public static final int CCUT_FULL_CHANNEL = 1;
    /** The luminance channel only. */
    public static final int CCUT_Y_CHANNEL_ONLY = 2;
    /** The red channel only. */
    public static final int CCUT_RGB_R_CHANNEL_ONLY = 3;
    /** The green channel only. */
    public static final int CCUT_RGB_G_CHANNEL_ONLY = 4;
    /** The blue channel only. */
    public static final int CCUT_RGB_B_CHANNEL_ONLY = 5;

    private ColourChannelUsageType() {
    }
}
