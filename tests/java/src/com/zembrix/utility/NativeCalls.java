package com.zembrix.utility;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/**
 * Calls a private native of a utility class directly, with arguments (counts above all) that the
 * public methods never pass, on a native instance made and destroyed for the call.
 */
final class NativeCalls {
    private NativeCalls() {
    }

    static Object call(Class<?> owner, String name, Class<?>[] types, Object... arguments) {
        try {
            Method create = owner.getDeclaredMethod("nativeCreateInstance");
            Method destroy = owner.getDeclaredMethod("nativeDestroyInstance", long.class);
            Class<?>[] withHandle = new Class<?>[types.length + 1];
            withHandle[0] = long.class;
            System.arraycopy(types, 0, withHandle, 1, types.length);
            Method method = owner.getDeclaredMethod(name, withHandle);
            for (Method m : new Method[] {create, destroy, method}) {
                m.setAccessible(true);
            }
            long handle = (long) create.invoke(null);
            try {
                Object[] all = new Object[arguments.length + 1];
                all[0] = handle;
                System.arraycopy(arguments, 0, all, 1, arguments.length);
                return method.invoke(null, all);
            } finally {
                destroy.invoke(null, handle);
            }
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof RuntimeException) {
                throw (RuntimeException) e.getCause();
            }
            throw new AssertionError(e.getCause());
        } catch (ReflectiveOperationException e) {
            throw new AssertionError(e);
        }
    }
}
