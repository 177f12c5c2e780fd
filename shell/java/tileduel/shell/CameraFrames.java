package tileduel.shell;

import java.util.Arrays;

/**
 * Generated camera pictures in the I420 layout the phone delivers: the Y plane
 * of width x height bytes, then the U and V planes of a quarter of that each.
 * The upright picture is portrait: brighter towards its top, a white mark in
 * its top-left corner, and a bar that moves down frame by frame; the colour
 * planes carry a tint chosen by the caller (one per user). A sensor delivers
 * it turned, as a front camera does: turned clockwise by the frame's rotation
 * it stands upright again.
 */
public final class CameraFrames {
    /** The sensor frame: landscape. */
    public static final int WIDTH = 160;
    public static final int HEIGHT = 120;
    /** The rotations a front camera reports: the own picture and the opponent's. */
    public static final int OWN_ROTATION = 270;
    public static final int PEER_ROTATION = 90;

    private CameraFrames() {}

    public static int frameSize(int width, int height) {
        return width * height * 3 / 2;
    }

    /** The upright picture's brightness at (x, y) of a w x h picture, y downwards. */
    static int uprightLuma(int x, int y, int w, int h, int frame) {
        int mark = Math.max(1, w / 5);
        if (x < mark && y < mark) return 235;
        int bar = Math.floorMod(frame * 4, h);
        if (y >= bar && y < bar + 6) return 200;
        return 16 + (h - 1 - y) * 160 / h;
    }

    /**
     * Frame number frame of a sensor of width x height (both even) whose
     * picture, turned clockwise by rotation (0, 90, 180 or 270), is the upright picture.
     */
    public static byte[] sensorI420(int width, int height, int rotation, int frame, int tint) {
        int r = Math.floorMod(rotation, 360);
        boolean quarter = r == 90 || r == 270;
        int uw = quarter ? height : width;
        int uh = quarter ? width : height;
        byte[] out = new byte[frameSize(width, height)];
        for (int sy = 0; sy < height; sy++) {
            for (int sx = 0; sx < width; sx++) {
                int ux;
                int uy;
                switch (r) {
                case 90: ux = uw - 1 - sy; uy = sx; break;
                case 180: ux = uw - 1 - sx; uy = uh - 1 - sy; break;
                case 270: ux = sy; uy = uh - 1 - sx; break;
                default: ux = sx; uy = sy; break;
                }
                out[sy * width + sx] = (byte) uprightLuma(ux, uy, uw, uh, frame);
            }
        }
        fillTint(out, width, height, tint);
        return out;
    }

    /** The upright picture itself as I420 (w x h, both even). */
    public static byte[] uprightI420(int w, int h, int frame, int tint) {
        return sensorI420(w, h, 0, frame, tint);
    }

    private static void fillTint(byte[] out, int width, int height, int tint) {
        int quarter = width * height / 4;
        Arrays.fill(out, width * height, width * height + quarter, tintU(tint));
        Arrays.fill(out, width * height + quarter, width * height + 2 * quarter, tintV(tint));
    }

    static byte tintU(int tint) {
        return (byte) (64 + Math.floorMod(tint, 128));
    }

    static byte tintV(int tint) {
        return (byte) (192 - Math.floorMod(tint * 7, 128));
    }

    /** The upright picture as packed RGB pixels (0xRRGGBB), row by row from the top. */
    public static int[] uprightRgb(int w, int h, int frame, int tint) {
        int[] out = new int[w * h];
        int u = (tintU(tint) & 0xff) - 128;
        int v = (tintV(tint) & 0xff) - 128;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                double c = 1.164 * (uprightLuma(x, y, w, h, frame) - 16);
                int red = clamp(c + 1.596 * v);
                int green = clamp(c - 0.391 * u - 0.813 * v);
                int blue = clamp(c + 2.018 * u);
                out[y * w + x] = red << 16 | green << 8 | blue;
            }
        }
        return out;
    }

    private static int clamp(double value) {
        return (int) Math.max(0, Math.min(255, Math.round(value)));
    }

    /** A tint drawn from a user id, so each player's picture looks its own. */
    public static int tintOf(String userId) {
        return userId == null ? 0 : userId.hashCode();
    }
}
