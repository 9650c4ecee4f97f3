/**
 * The code-parser module, whose bridge is a sibling library loaded on first use. The SDK built here
 * parses no codes.
 */
package com.zembrix.mav;
