// The score upload from the leaderboard screen: the request, its window, and the notice of
// an outcome that comes after the window was closed. Part of the menu controller, which
// runs its routines and pops its panel.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
class UILabel;
}
class Menu2D;

class ScoreUpload {
public:
    explicit ScoreUpload(Menu2D& menu);

    // An upload gives up after this many seconds of no answer and shows the failure text.
    static constexpr float kUploadTimeout = 20.0f;
    // How long an upload's outcome stays up once its window was closed.
    static constexpr float kNoticeSeconds = 2.5f;
    // The message's colour for a `type` that is none of the three states.
    static constexpr eng::Color kMessageOther{1.0f, 1.0f, 1.0f, 0.8f};

    // Scene values: the wheel in the window while the upload is out, and the short line
    // over every screen with its notice.
    eng::Handle<eng::GameObject> uploadWheel;
    eng::Handle<eng::GameObject> noticePanel;
    eng::Handle<eng::UILabel> notice;

    // The send button: uploads, or first asks for a name when none was ever chosen.
    void PostScoresDataUI();
    eng::Routine PostScoresData();
    void ShowPostError();
    void UploadConfirmShow();
    // `type` 0 in progress, 1 success, 2 failure; other values keep the elements.
    void UploadConfirmMessage(const std::string& str, int type);
    // The window's close button: the table on show is asked for again.
    void UploadConfirmHide();
    void SendScore();
    void ShowNotice(const std::string& text);
    // The window is up and not on its way out, so a back closes it.
    bool WindowOpen() const;

    void RemapReferences(const eng::CloneMap& map);

private:
    // The upload window's panel; its children are the message, progress and finish.
    eng::GameObject* UploadPanel() const;
    eng::Routine NoticeFor(float seconds);

    eng::Handle<Menu2D> menu_;
    eng::RoutineHandle routineNotice_;
    bool uploadClosing_ = false;  // the window is on its way out: a second close is no close
};
