package tileduel.shell;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/** Calls GameHelper's native callbacks by name. */
public final class Natives {
    private static final String HELPER = "me.pindroke.brindolay.GameHelper";
    private static final List<String> errors = new ArrayList<>();

    private Natives() {}

    /** Calls the native callback on the calling thread; its result, or null on failure (recorded). */
    public static Object invoke(String name, Object[] args) {
        try {
            Method m = find(name);
            if (m == null) {
                recordError("no native callback " + name);
                return null;
            }
            return m.invoke(null, args == null ? new Object[0] : args);
        } catch (InvocationTargetException e) {
            recordError(name + ": " + e.getCause());
        } catch (ReflectiveOperationException | IllegalArgumentException | LinkageError e) {
            recordError(name + ": " + e);
        }
        return null;
    }

    private static Method find(String name) throws ClassNotFoundException {
        for (Method m : Class.forName(HELPER).getDeclaredMethods()) {
            if (m.getName().equals(name) && Modifier.isNative(m.getModifiers())) return m;
        }
        return null;
    }

    static void recordError(String text) {
        synchronized (errors) {
            errors.add(text);
        }
    }

    public static List<String> errors() {
        synchronized (errors) {
            return new ArrayList<>(errors);
        }
    }

    public static void clearErrors() {
        synchronized (errors) {
            errors.clear();
        }
    }
}
