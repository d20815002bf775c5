// Anything that shows a text: world text meshes and canvas labels share this, so that
// localisation can find and fill every text object of the scene.
#pragma once

#include <string>

namespace eng {

class TextHolder {
public:
    virtual ~TextHolder() = default;
    virtual const std::string& text() const = 0;
    virtual void SetText(std::string text) = 0;
};

}  // namespace eng
