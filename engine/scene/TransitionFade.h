#pragma once
// A scene change that fades the old scene out to a colour and the new one in from it.

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace zen {

class LayerColor;

/// Replaces the running scene with `scene` through a colour: during the first half of the duration
/// the old scene is covered by the colour turning opaque, then the new scene shows and the colour
/// fades away; at the end the new scene becomes the director's running scene. The new scene enters
/// when the fade starts and gets onEnterTransitionDidFinish at the end; the old scene gets
/// onExitTransitionDidStart at the start and exits at the end. Touches and keys are dropped while
/// the fade runs. Use it with Director::replaceScene.
class TransitionFade : public Scene {
public:
    /// A fade of `duration` seconds through black to `scene`. Autoreleased; null on failure.
    static TransitionFade* create(float duration, Scene* scene);
    /// A fade of `duration` seconds through `color` to `scene`.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    bool isTransition() const override { return true; }
    /// Total duration in seconds.
    float getDuration() const { return duration_; }
    /// The scene being brought in.
    Scene* getInScene() const { return in_.get(); }
    /// The scene being replaced (null when none ran).
    Scene* getOutScene() const { return out_.get(); }
    /// True once the new scene is the one shown under the colour.
    bool isShowingInScene() const { return showingIn_; }
    /// Opacity of the colour cover now, 0–255.
    uint8_t getCoverOpacity() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void visitWithoutDrawing() override;

protected:
    TransitionFade();

private:
    void setDispatching(bool on);

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    RefPtr<LayerColor> cover_;
    float duration_ = 0.f;
    double elapsed_ = 0.0;
    bool showingIn_ = false;
    bool finishing_ = false;
};

} // namespace zen
