// The game's companion class on Android: answers the native side's three bridge calls.
package com.zelbo.common;

import android.content.Context;
import android.provider.Settings;
import java.util.Locale;
import org.libsdl.app.SDLActivity;

public final class Tool {
    private Tool() {}

    // The device language as a BCP 47 tag with its script part ("zh-Hans-CN", "zh-Hant-TW",
    // "en-Latn-US"): the text store tells the two written Chineses apart by it.
    public static String GetLanguage() {
        return LanguageTag(Locale.getDefault());
    }

    // Settings.Secure.ANDROID_ID; "android" when there is no context or no id.
    public static String GetAndroidId() {
        Context context = SDLActivity.getContext();
        if (context == null) return "android";
        String id = Settings.Secure.getString(context.getContentResolver(), Settings.Secure.ANDROID_ID);
        return id == null || id.isEmpty() ? "android" : id;
    }

    // The application package; empty without a context.
    public static String GetPackageName() {
        Context context = SDLActivity.getContext();
        return context == null ? "" : context.getPackageName();
    }

    // Many devices report Chinese without a script: the region decides it then, as the
    // platform's own fallback does (Taiwan, Hong Kong and Macau write Traditional).
    static String LanguageTag(Locale locale) {
        String language = locale.getLanguage();
        String script = locale.getScript();
        String country = locale.getCountry();
        if (script.isEmpty()) script = LikelyScript(language, country);
        StringBuilder tag = new StringBuilder(language.isEmpty() ? "und" : language);
        if (!script.isEmpty()) tag.append('-').append(script);
        if (!country.isEmpty()) tag.append('-').append(country);
        return tag.toString();
    }

    static String LikelyScript(String language, String country) {
        switch (language) {
            case "zh":
                return country.equals("TW") || country.equals("HK") || country.equals("MO") ? "Hant" : "Hans";
            case "ja":
                return "Jpan";
            case "ko":
                return "Kore";
            case "ru":
                return "Cyrl";
            case "ar":
                return "Arab";
            case "":
                return "";
            default:
                return "Latn";
        }
    }
}
