package tileduel.shell;

import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

/**
 * The scripting surface for native tests, in plain static methods that are
 * easy to reach through JNI: script answers and reactions, read the recorded
 * calls, fire native callbacks from the shell thread.
 */
public final class Script {
    private Script() {}

    /** Forgets recorded calls, answers, reactions and errors; restores the scripted phone. */
    public static void reset() {
        ShellThreads.waitIdle(10_000);
        Shell.setBehaviour(null);
        Shell.scripted().clear();
        Shell.clearCalls();
        Natives.clearErrors();
    }

    public static void setBooleanAnswer(String method, boolean answer) {
        Shell.scripted().setAnswer(method, answer);
    }

    /** A null answer makes the method return a null string. */
    public static void setTextAnswer(String method, String answer) {
        Shell.scripted().setAnswer(method, answer);
    }

    /** The next call of method answers this (queued answers are used in order). */
    public static void queueBooleanAnswer(String method, boolean answer) {
        Shell.scripted().queue(method, answer);
    }

    public static void queueTextAnswer(String method, String answer) {
        Shell.scripted().queue(method, answer);
    }

    /**
     * Makes an instance of the named PhoneBehaviour class (public, no arguments)
     * the phone, in place of the scripted one until reset; false when it cannot be made.
     */
    public static boolean useBehaviour(String className) {
        try {
            Object b = Class.forName(className).getDeclaredConstructor().newInstance();
            if (!(b instanceof PhoneBehaviour)) return false;
            Shell.setBehaviour((PhoneBehaviour) b);
            return true;
        } catch (ReflectiveOperationException | LinkageError e) {
            Natives.recordError("behaviour " + className + ": " + e);
            return false;
        }
    }

    /** Each later call of method fires the native callback with args on the shell thread. */
    public static void react(String method, String callback, Object[] args) {
        Shell.scripted().react(method, callback, args);
    }

    public static int callCount() {
        return Shell.calls().size();
    }

    private static Call call(int i) {
        return Shell.calls().get(i);
    }

    public static String callClass(int i) { return call(i).className; }
    public static String callMethod(int i) { return call(i).method; }
    public static String callSignature(int i) { return call(i).signature; }
    public static String callThread(int i) { return call(i).thread; }
    public static int callArgCount(int i) { return call(i).args.length; }

    /** An argument as text: strings as they are, numbers and booleans in decimal, null as null. */
    public static String callArgText(int i, int j) {
        Object a = call(i).args[j];
        return a == null ? null : a instanceof byte[] ? null : a.toString();
    }

    public static byte[] callArgBytes(int i, int j) {
        Object a = call(i).args[j];
        return a instanceof byte[] ? ((byte[]) a).clone() : null;
    }

    /** The code points of a text argument, like "U+61 U+1F600", to check what Java received. */
    public static String callArgCodePoints(int i, int j) {
        return codePoints(callArgText(i, j));
    }

    public static String codePoints(String s) {
        if (s == null) return null;
        StringBuilder b = new StringBuilder();
        s.codePoints().forEach(cp -> {
            if (b.length() > 0) b.append(' ');
            b.append("U+").append(Integer.toHexString(cp).toUpperCase());
        });
        return b.toString();
    }

    /** Calls a native callback on the shell thread and returns at once. */
    public static void fire(String callback, Object[] args) {
        ShellThreads.post(() -> Natives.invoke(callback, args));
    }

    /**
     * Calls a native callback on the shell thread and waits for it; its result as
     * text (a String as it is, numbers and booleans in decimal), "" for void, null
     * on failure or time-out.
     */
    public static String fireAndWait(String callback, Object[] args, long timeoutMs) {
        Future<Object> f = ShellThreads.submit(() -> {
            int before = Natives.errors().size();
            Object r = Natives.invoke(callback, args);
            return r != null ? r.toString() : Natives.errors().size() == before ? "" : null;
        });
        try {
            Object r = f.get(timeoutMs, TimeUnit.MILLISECONDS);
            return r == null ? null : r.toString();
        } catch (InterruptedException | ExecutionException | TimeoutException e) {
            return null;
        }
    }

    public static boolean waitIdle(long timeoutMs) {
        return ShellThreads.waitIdle(timeoutMs);
    }

    public static boolean loadLibrary(String path) {
        return Shell.loadLibrary(path);
    }

    /** Failures of native calls and library loads so far, one per line. */
    public static String errors() {
        List<String> e = Natives.errors();
        return String.join("\n", e);
    }
}
