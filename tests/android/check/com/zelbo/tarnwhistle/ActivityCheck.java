// Checks the game's activity against the stand-ins: the libraries it loads and the arguments it passes.
package com.zelbo.tarnwhistle;

import java.io.File;
import java.util.Arrays;

public final class ActivityCheck {
    // args: the native libraries the build makes, in load order.
    public static void main(String[] args) {
        int failures = 0;
        TarnwhistleActivity activity = new TarnwhistleActivity() {
            @Override
            public File getFilesDir() {
                return new File("/data/user/0/com.zelbo.tarnwhistle/files");
            }
        };
        String[] libraries = activity.getLibraries();
        if (!Arrays.equals(libraries, args)) {
            System.err.println("getLibraries: got " + Arrays.toString(libraries) + ", want " + Arrays.toString(args));
            failures++;
        }
        libraries[0] = "changed";  // a caller's change must not reach the next call
        if (!activity.getLibraries()[0].equals(args.length > 0 ? args[0] : "")) {
            System.err.println("getLibraries hands out its own array");
            failures++;
        }
        String[] arguments = activity.getArguments();
        String[] want = {"--data-dir", "/data/user/0/com.zelbo.tarnwhistle/files"};
        if (!Arrays.equals(arguments, want)) {
            System.err.println("getArguments: got " + Arrays.toString(arguments) + ", want " + Arrays.toString(want));
            failures++;
        }
        if (failures > 0) System.exit(1);
        System.out.println("activity check passed");
    }
}
