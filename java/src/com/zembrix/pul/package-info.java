/**
 * The router ({@link com.zembrix.pul.OrvantaRouter}): it captures images from files, bytes or
 * {@link com.zembrix.core.basic_structures.ImageData} with its settings templates and answers a
 * {@link com.zembrix.pul.CapturedResult}, or captures continuously from an image source and hands
 * each result to the receivers, filters and listeners registered with it, on its own threads
 * ({@link com.zembrix.pul.CaptureState}, {@link com.zembrix.pul.ImageSourceState}).
 */
package com.zembrix.pul;
