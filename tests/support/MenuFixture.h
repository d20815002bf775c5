// Test fixture: the menu object with Globals and the real overlay screens, the UI system,
// and, when asked for, the curl HTTP client; texts of the score server set to their ids.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISystem.h"
#include "game/Globals.h"
#include "game/ServiceUrls.h"
#include "scene/MenuOverlayScene.h"
#include "support/TestEngine.h"
#include "text/Lang.h"
#include "ui/Keyboard.h"
#include "ui/Menu2D.h"

namespace testing_support {

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Globals::ResetRuntimeState();
        Keyboard::keyboardString.clear();
        engine().AddSystem<eng::UISystem>();
        // The status texts by their ids, so a test reads which one is shown.
        Lang::strLoading = "loading";
        Lang::strConnectionFiled = "con_failed";
        Lang::strUploading = "upl_ing";
        Lang::strUploadFiled = "upl_fail";
        Lang::strUploadComplete = "upl_comp";
        Lang::messagesFilled = true;
    }
    void TearDown() override {
        ServiceUrls::SetServerBase("");
        EngineTest::TearDown();
        Lang::messagesFilled = false;
    }
    void WithHttp() {
        engine().AddSystem<eng::HttpClient>(std::make_unique<eng::CurlHttpBackend>());
    }
    void Build() {
        eng::GameObject* menuObject = scene().CreateObject("Menu");
        menuObject->AddComponent<Globals>();
        menu = scene::BuildMenuOverlays(*menuObject).menu;
        Frames(1);
    }
    // Runs frames until `done` holds, at most `seconds` of wall time; false on time-out.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    eng::GameObject* Find(const std::string& name) {
        auto all = scene().FindAll(name, true);
        return all.empty() ? nullptr : all.front();
    }
    eng::UILabel* LabelOf(const std::string& name) {
        eng::GameObject* o = Find(name);
        return o ? o->GetComponentInChildren<eng::UILabel>(true) : nullptr;
    }
    std::string Text(const std::string& name) {
        eng::UILabel* l = LabelOf(name);
        return l ? l->text() : "<missing " + name + ">";
    }
    // Row n (from 1) as it reads: the rank and name, and the score.
    std::pair<std::string, std::string> Row(int n) {
        eng::GameObject* row = Find("Row" + std::to_string(n));
        if (!row) return {"<missing>", ""};
        auto text = [&](const char* name) {
            for (eng::Transform* kid : row->transform().children())
                if (kid->gameObject().name == name) return kid->gameObject().GetComponent<eng::UILabel>()->text();
            return std::string();
        };
        return {text("Rank") + text("Name"), text("Score")};
    }

    Menu2D* menu = nullptr;
};

}  // namespace testing_support
