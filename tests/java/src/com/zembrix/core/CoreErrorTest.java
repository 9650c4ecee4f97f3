package com.zembrix.core;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.api.Test;

class CoreErrorTest {
    @Test
    void errorStringsAreTheSdkTexts() {
        assertEquals("The file is not found.", CoreError.getErrorString(-10005));
        assertEquals("Successful.", CoreError.getErrorString(0));
        assertEquals("Unknown error code.", CoreError.getErrorString(12345));
    }
}
