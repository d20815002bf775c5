// Puts a text-table text on the canvas label of its object, and fills the score-server
// message texts once per process.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class Lang : public eng::Behaviour {
    TW_COMPONENT(Lang)
public:
    std::string locID;

    static std::string strLoading;
    static std::string strConnectionFiled;
    static std::string strUploading;
    static std::string strUploadFiled;
    static std::string strUploadComplete;
    // True once the first Lang has filled the five texts above.
    static bool messagesFilled;

    void Start() override;
    void Dump(nlohmann::json& out) const override;
};
