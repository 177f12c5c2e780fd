package tileduel.shell;

import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

/** The shell's own thread, on which it calls the game's native callbacks. */
public final class ShellThreads {
    public static final String THREAD_NAME = "shell-callbacks";

    private static final AtomicInteger created = new AtomicInteger();
    private static final ExecutorService executor = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, created.getAndIncrement() == 0 ? THREAD_NAME : THREAD_NAME + "-" + created.get());
        t.setDaemon(true);
        return t;
    });

    private ShellThreads() {}

    /** Runs the task on the shell's thread; once the thread has stopped, the task is dropped. */
    public static Future<?> post(Runnable task) {
        try {
            return executor.submit(task);
        } catch (RejectedExecutionException e) {
            return CompletableFuture.completedFuture(null);
        }
    }

    public static <T> Future<T> submit(Callable<T> task) {
        return executor.submit(task);
    }

    /**
     * Stops the shell's thread for good (the process is ending): what was posted
     * and has not run is dropped; waits up to timeoutMs for a running callback.
     */
    public static boolean shutdown(long timeoutMs) {
        executor.shutdownNow();
        try {
            return executor.awaitTermination(timeoutMs, TimeUnit.MILLISECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return false;
        }
    }

    /** Waits until everything posted so far has run; false after timeoutMs. */
    public static boolean waitIdle(long timeoutMs) {
        try {
            executor.submit(() -> {}).get(timeoutMs, TimeUnit.MILLISECONDS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }
}
