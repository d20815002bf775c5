// Runs the bridge class against the stand-ins and fails (exit 1) on a wrong answer.
package com.zelbo.common;

import android.content.ContentResolver;
import android.content.Context;
import android.provider.Settings;
import java.util.Locale;
import org.libsdl.app.SDLActivity;

public final class ToolCheck {
    static int failures = 0;

    static void expect(String what, String got, String want) {
        if (!want.equals(got)) {
            System.err.println(what + ": got \"" + got + "\", want \"" + want + "\"");
            failures++;
        }
    }

    public static void main(String[] args) {
        String[][] tags = {
            {"zh-CN", "zh-Hans-CN"}, {"zh-TW", "zh-Hant-TW"}, {"zh-HK", "zh-Hant-HK"}, {"zh-Hant-CN", "zh-Hant-CN"},
            {"zh-Hans-TW", "zh-Hans-TW"}, {"zh", "zh-Hans"}, {"en-US", "en-Latn-US"}, {"ja-JP", "ja-Jpan-JP"},
            {"ru-RU", "ru-Cyrl-RU"}, {"ar-EG", "ar-Arab-EG"}, {"de", "de-Latn"},
        };
        for (String[] t : tags) expect("LanguageTag(" + t[0] + ")", Tool.LanguageTag(Locale.forLanguageTag(t[0])), t[1]);
        Locale.setDefault(Locale.forLanguageTag("zh-TW"));
        expect("GetLanguage", Tool.GetLanguage(), "zh-Hant-TW");

        expect("GetAndroidId without a context", Tool.GetAndroidId(), "android");
        expect("GetPackageName without a context", Tool.GetPackageName(), "");
        SDLActivity.context = new Context() {
            public ContentResolver getContentResolver() { return new ContentResolver() {}; }
            public String getPackageName() { return "com.zelbo.tarnwhistle"; }
        };
        Settings.StubDevice.androidId = "9774d56d682e549c";
        expect("GetAndroidId", Tool.GetAndroidId(), "9774d56d682e549c");
        Settings.StubDevice.androidId = null;
        expect("GetAndroidId with no id", Tool.GetAndroidId(), "android");
        expect("GetPackageName", Tool.GetPackageName(), "com.zelbo.tarnwhistle");
        if (failures > 0) System.exit(1);
        System.out.println("Tool answers as the native side expects");
    }
}
