// The player's profile in the preferences store, guarded by salted digests.
#pragma once

#include <string>

class Sys {
public:
    // Reads and verifies the profile into Globals; resets it on any mismatch. Returns 1
    // when a stored profile failed on a launch other than the first, else 0.
    static int Load();
    static void SaveName();
    static void SaveSendScore();
    static void SaveCoin(int gold);
    // Stores `val` under `name` only when the key is absent: type 0 integer, 1 float,
    // 2 text; any other type stores the integer 0.
    static void InitLine(const std::string& name, const std::string& val, int type);
    // Snaps `angle` to whole steps of `step` degrees, less a full turn for each completed
    // turn of the unsnapped angle; keeps the sign of `angle`.
    static float StepAngle(float angle, float step);
};
