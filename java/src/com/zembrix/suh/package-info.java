/**
 * The document-normalizer module, whose bridge is a sibling library loaded on first use, and the
 * document part of a router's simplified settings. The SDK built here normalises no documents.
 */
package com.zembrix.suh;
