// Building pictures, labels and buttons of the menu and the dialogs.
#include "scene/FlowWidgets.h"

#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/FlowClips.h"

namespace scene {

// Builds sprite, text and button objects under a given parent and returns them for the caller to
// adjust. Plates and arrows start as a picture, then gain a collider of the picture's size and the
// press clip; a caption is a label hung under its plate. Everything goes into the Foreground
// layer, so the order argument decides what covers what there.
eng::GameObject* MakePicture(eng::GameObject& parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite,
                             eng::Vec3 pos, int order) {
    eng::GameObject* o = parent.scene().CreateObject(name, &parent.transform());
    o->transform().SetLocalPosition(pos);
    auto* r = o->AddComponent<eng::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerName = "Foreground";
    r->sortingOrder = order;
    return o;
}

eng::TextMesh* MakeLabel(eng::GameObject& parent, const std::string& name, eng::Vec3 pos, float characterSize,
                         eng::Color color, int order, eng::TextAnchor anchor) {
    eng::GameObject* o = parent.scene().CreateObject(name, &parent.transform());
    o->transform().SetLocalPosition(pos);
    auto* t = o->AddComponent<eng::TextMesh>();
    t->characterSize = characterSize;
    t->color = color;
    t->anchor = anchor;
    // Left alignment goes with the left anchor, so that the lines of a longer text share one left
    // edge. Other anchors keep the text mesh's own alignment.
    if (anchor == eng::TextAnchor::MiddleLeft) t->alignment = eng::TextAlignment::Left;
    t->sortingLayerName = "Foreground";
    t->sortingOrder = order;
    return t;
}

eng::GameObject* MakeButton(eng::GameObject& parent, const std::string& name, const std::string& captionKey,
                            eng::Vec3 pos, eng::Vec2 size, PlateStyle style, int order, float captionSize) {
    eng::GameObject* b = MakePicture(parent, name, ButtonPlate(size, style), pos, order);
    b->AddComponent<eng::BoxCollider2D>(size);
    b->AddComponent<eng::Animation>()->AddClip(SimpleButtonClip());
    if (!captionKey.empty()) {
        // One order above the plate keeps the text in front: a dialog plate at 1000 has its
        // caption at 1001. A plate 3 units wide leaves the text 2.64.
        eng::TextMesh* caption =
            MakeLabel(*b, captionKey, {0, 0, 0}, captionSize, style == PlateStyle::Gold ? kTextDark : kTextLight, order + 1);
        // A long translation is drawn smaller rather than past the plate's rim.
        caption->maxWidth = size.x - kCaptionRim;
    }
    return b;
}

eng::GameObject* MakeArrow(eng::GameObject& parent, const std::string& name, eng::Vec3 pos, float size, bool right,
                           int order) {
    eng::GameObject* b = MakePicture(parent, name, ArrowButton(size, right), pos, order);
    // MakeButton sets no tag, so code that looks for this one finds arrows and not ordinary
    // buttons.
    b->tag = "GameControl";
    b->AddComponent<eng::BoxCollider2D>(eng::Vec2{size, size});
    b->AddComponent<eng::Animation>()->AddClip(SimpleButtonClip());
    return b;
}

}  // namespace scene
