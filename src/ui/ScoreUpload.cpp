// ScoreUpload: the upload request, the window's three states, and the late notice.
#include "ui/ScoreUpload.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/Globals.h"
#include "profile/ScoreProtocol.h"
#include "profile/Sys.h"
#include "services/PluginScript.h"
#include "text/Lang.h"
#include "ui/Menu2D.h"
#include "ui/ScoreRequest.h"
#include "ui/UploadWindow.h"

namespace {

// Null for a null parent or an index past the last child, so UploadConfirmMessage can chain
// lookups without testing each step.
eng::GameObject* Child(eng::GameObject* o, std::size_t i) {
    if (!o) return nullptr;
    const auto& kids = o->transform().children();
    return i < kids.size() ? &kids[i]->gameObject() : nullptr;
}

void SetActive(const eng::Handle<eng::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

float Now() { return eng::Time::realtimeSinceStartup(); }

}  // namespace

ScoreUpload::ScoreUpload(Menu2D& menu) : menu_(&menu) {}

void ScoreUpload::PostScoresDataUI() {
    Menu2D& menu = *menu_;
    // With a name already chosen, both ways lead to the upload window; when ch is set it shows the
    // failure text and no request is made.
    if (Globals::nameChanged) {
        if (Globals::ch) ShowPostError();
        else menu.StartCoroutine(PostScoresData(), "PostScoresData");
        return;
    }
    menu.ShowKeyboard();
    menu.ShowScreen(menu.nameConfirmPanel.get());
    // NameEntry::KeyboardEnter acts on this state: it stores the name, then starts the upload or
    // shows the error, so the send goes on without a second tap.
    menu.SetMenuState(MenuType::NameEntryMenu);
}

eng::Routine ScoreUpload::PostScoresData() {
    const std::string device = PluginScript::GetUUID();
    const std::string url = ScoreProtocol::UploadUrl(Globals::AddUserStats, Globals::GameTitle, Globals::playerName,
                                                     Globals::bestScore, Globals::version, device);
    std::shared_ptr<eng::HttpTransfer> t = ScoreRequest::Fetch(url);
    UploadConfirmShow();
    UploadConfirmMessage(Lang::strUploading, 0);
    // The deadline is fixed once, before the first check, and each pass yields one frame. A null
    // transfer ends the wait at once. The last StillWaiting call, the one that returns false, is
    // what switches the wheel off.
    for (const float deadline = Now() + kUploadTimeout; ScoreRequest::StillWaiting(t, deadline, uploadWheel);)
        co_await eng::NextFrame{};
    std::string outcome = Lang::strUploadFiled;
    // No answer means no transfer was made, it is still out at the deadline, or it ended without
    // success and with status 0. A successful transfer whose text IsSuccess refuses falls through
    // to the last branch.
    if (!t || !t->done() || (!t->success() && t->status() == 0)) {
        UploadConfirmMessage(outcome, 2);
        if (t && !t->done()) eng::Log::Write("score upload: no answer in time");
    } else if (t->success() && ScoreProtocol::IsSuccess(t->text())) {
        outcome = Lang::strUploadComplete;
        UploadConfirmMessage(outcome, 1);
        SendScore();
        eng::Log::Write("score sent: " + std::to_string(Globals::lastSendedScore));
    } else {
        UploadConfirmMessage(outcome, 2);
        eng::Log::Write("POST SCORES TEST: " + url);
    }
    // The window was closed meanwhile: the outcome still shows, on whatever screen is up.
    if (!menu_->uploadWindow || !menu_->uploadWindow->gameObject().activeSelf()) ShowNotice(outcome);
}

void ScoreUpload::SendScore() {
    Sys::SaveSendScore();
    if (menu_->btnSend) menu_->btnSend->interactable = false;
}

void ScoreUpload::ShowPostError() {
    UploadConfirmShow();
    UploadConfirmMessage(Lang::strUploadFiled, 2);
}

eng::GameObject* ScoreUpload::UploadPanel() const {
    return menu_->uploadWindow ? Child(&menu_->uploadWindow->gameObject(), 0) : nullptr;
}

bool ScoreUpload::WindowOpen() const {
    return menu_->uploadWindow && menu_->uploadWindow->gameObject().activeSelf() && !uploadClosing_;
}

void ScoreUpload::UploadConfirmShow() {
    Menu2D& menu = *menu_;
    if (!menu.uploadWindow) return;
    // UploadConfirmHide leaves this set, so it is cleared here; otherwise WindowOpen would stay
    // false and the next close would return early.
    uploadClosing_ = false;
    menu.uploadWindow->gameObject().SetActive(true);
    menu.StartCoroutine(menu.ScaleUIPanel(UploadPanel(), true, 0.12f), "ScaleUIPanel");
}

void ScoreUpload::UploadConfirmMessage(const std::string& str, int type) {
    eng::GameObject* panel = UploadPanel();
    // The elements are found by position, so reordering the panel's children in the scene changes
    // which one is switched.
    eng::GameObject* message = Child(panel, 0);
    eng::GameObject* progress = Child(panel, 1);
    eng::GameObject* finish = Child(panel, 2);
    eng::UILabel* label = message ? message->GetComponentInChildren<eng::UILabel>(true) : nullptr;
    auto show = [](eng::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    // Type 0 shows progress and hides finish; 1 and 2 do the reverse and differ only in the
    // label's colour. Other types leave both as they were.
    switch (type) {
        case 0:
        case 1:
        case 2:
            if (label) label->color = type == 2 ? LeaderboardScreen::kInfoError : LeaderboardScreen::kInfoNormal;
            show(progress, type == 0);
            show(finish, type != 0);
            break;
        default:
            if (label) label->color = kMessageOther;
            break;
    }
    if (label) label->SetText(str);
}

void ScoreUpload::UploadConfirmHide() {
    Menu2D& menu = *menu_;
    if (uploadClosing_) return;
    // Set before the reload and the shrink, so a second close during the animation neither asks
    // for the table again nor starts another shrink.
    uploadClosing_ = true;
    if (Globals::ch) {
        menu.ClearLeaderboard();
        menu.LeaderboardInfo(Lang::strConnectionFiled, 1);
    } else {
        menu.board.ReloadShown();
    }
    menu.StartCoroutine(menu.ScaleUIPanel(UploadPanel(), false, 0.1f), "ScaleUIPanel");
}

void ScoreUpload::ShowNotice(const std::string& text) {
    if (!notice) return;
    notice->SetText(text);
    // The earlier notice's timer has to stop first, or it would hide this one early: with notices
    // at 0 s and 2 s, the panel would go at 2.5 s instead of 4.5 s.
    menu_->StopCoroutine(routineNotice_);
    routineNotice_ = menu_->StartCoroutine(NoticeFor(kNoticeSeconds), "Notice");
}

eng::Routine ScoreUpload::NoticeFor(float seconds) {
    eng::Handle<eng::GameObject> o = noticePanel;
    SetActive(o, true);
    const float until = Now() + seconds;
    while (Now() < until) co_await eng::NextFrame{};
    SetActive(o, false);
}

void ScoreUpload::RemapReferences(const eng::CloneMap& map) {
    map.Fix(menu_);
    map.Fix(uploadWheel);
    map.Fix(noticePanel);
    map.Fix(notice);
}
