#pragma once
// A base layer whose children are laid out by the alignment mixin; also the base of the image font.
#include "display/MZAlignmentAbstact.h"
#include "display/MZLayer.h"

class MZAlignmentLayer : public MZLayer, public MZAlignmentAbstact {
public:
    /// An empty alignment layer (autoreleased), or null when the initialisation fails.
    static MZAlignmentLayer* create();
    ~MZAlignmentLayer() override;

    /// The layer's initialisation, then the mixin's, with the layer as the owner.
    bool init() override;

protected:
    MZAlignmentLayer() = default;

    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
