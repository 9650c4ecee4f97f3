/**
 * The label-recognizer module, whose bridge is a sibling library loaded on first use, and the text
 * part of a router's simplified settings. The SDK built here recognises no text.
 */
package com.zembrix.nio;
