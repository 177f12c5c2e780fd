package tileduel.shell;

/**
 * Generated camera pictures in the I420 layout the phone delivers: the Y plane
 * of width x height bytes, then the U and V planes of a quarter of that each.
 * A bright bar moves down the picture frame by frame over a diagonal
 * gradient; the colour planes carry a tint chosen by the caller (one per user).
 */
public final class CameraFrames {
    public static final int WIDTH = 160;
    public static final int HEIGHT = 120;

    private CameraFrames() {}

    public static int frameSize(int width, int height) {
        return width * height * 3 / 2;
    }

    /** Frame number frame of the picture tinted by tint (any int). Width and height must be even. */
    public static byte[] i420(int width, int height, int frame, int tint) {
        byte[] out = new byte[frameSize(width, height)];
        int bar = Math.floorMod(frame * 4, height);
        for (int y = 0; y < height; y++) {
            boolean onBar = y >= bar && y < bar + 8;
            for (int x = 0; x < width; x++) {
                out[y * width + x] = (byte) (onBar ? 235 : 16 + (x + y) * 200 / (width + height));
            }
        }
        int quarter = width * height / 4;
        byte u = (byte) (64 + Math.floorMod(tint, 128));
        byte v = (byte) (192 - Math.floorMod(tint * 7, 128));
        java.util.Arrays.fill(out, width * height, width * height + quarter, u);
        java.util.Arrays.fill(out, width * height + quarter, width * height + 2 * quarter, v);
        return out;
    }

    /** A tint drawn from a user id, so each player's picture looks its own. */
    public static int tintOf(String userId) {
        return userId == null ? 0 : userId.hashCode();
    }
}
