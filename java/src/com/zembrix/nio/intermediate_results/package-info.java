/** The label recognizer's intermediate-result units; the SDK built here makes none. */
package com.zembrix.nio.intermediate_results;
