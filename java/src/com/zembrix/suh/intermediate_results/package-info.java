/** The document normalizer's intermediate-result units; the SDK built here makes none. */
package com.zembrix.suh.intermediate_results;
