package com.zembrix.core.basic_structures;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.zembrix.mav.CodeParserModule;
import org.junit.jupiter.api.Test;

class CoreModuleTest {
    @Test
    void loadsTheBridgeAndReportsTheCoreVersion() {
        NativeLibrary.load();
        NativeLibrary.load();
        assertEquals("3.0.10.1212", CoreModule.getVersion());
    }

    @Test
    void modulesOfThisLibraryAreAvailableAndMissingSiblingsAreNot() {
        assertTrue(CoreModule.loadCoreModule());
        assertTrue(CoreModule.loadOrvantaRouterModule());
        assertNull(CodeParserModule.getJniLibPathname());
        assertFalse(CoreModule.loadCodeParserModule());
    }
}
