// The one way every screen is shown and hidden: its screen group's opacity and pointer-hit flag.
// Showing or hiding creates and destroys nothing; a hidden screen's work and tweens go on.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lockstep {

class ScreenGroup;

class UIScreen : public Component {
  public:
    ::lockstep::ScreenGroup* ScreenGroup = nullptr;

    // Opacity 1 and catching pointers, or opacity 0 and letting them through; announced in the
    // trace as {"ev":"screen","name","shown"}.
    virtual void SetActive(bool active);

    // Finds the screen group; screens that need more parts find them after calling this.
    void OnCreate() override;

  protected:
    // The first descendant of the screen with this name; the layout must have it.
    Node& Part(const std::string& name) const;
    // The component T on that part.
    template <class T>
    T& PartOf(const std::string& name) const {
        T* component = Part(name).template Get<T>();
        if (!component)
            throw std::runtime_error(Owner().Name() + "/" + name + " lacks the component it needs");
        return *component;
    }
};

}  // namespace lockstep
