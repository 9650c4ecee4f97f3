package com.zembrix.test;

import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/** The public constants of a class, for tests that hold them against the SDK's headers. */
public final class PublicConstants {
    private PublicConstants() {
    }

    /**
     * "NAME=value" for each public static final int or long field that the class declares, in
     * declaration order; a field of another type gives "NAME=?".
     */
    public static String[] of(String className) throws ReflectiveOperationException {
        List<String> found = new ArrayList<>();
        for (Field field : Class.forName(className).getDeclaredFields()) {
            int modifiers = field.getModifiers();
            if (!Modifier.isPublic(modifiers) || !Modifier.isStatic(modifiers) || !Modifier.isFinal(modifiers)) {
                continue;
            }
            Class<?> type = field.getType();
            String value = type == int.class ? Integer.toString(field.getInt(null))
                    : type == long.class ? Long.toString(field.getLong(null)) : "?";
            found.add(field.getName() + "=" + value);
        }
        return found.toArray(new String[0]);
    }
}
