// The broad-phase specialisation that drops static proxies from Box2D's moved list.
#include "engine/physics/internal/StaticMoveDrop2D.h"

// This file uses b2BroadPhase's private members (m_moveBuffer, m_moveCount, m_tree and
// the moved flags of the tree) as Box2D 2.4.1 lays them out; another version may change
// them, so the build stops here until this code has been checked against it.
#if !defined(TW_BOX2D_MAJOR) || !defined(TW_BOX2D_MINOR) || !defined(TW_BOX2D_PATCH)
#error "the build passes Box2D's version as TW_BOX2D_MAJOR, TW_BOX2D_MINOR and TW_BOX2D_PATCH"
#endif
static_assert(TW_BOX2D_MAJOR == 2 && TW_BOX2D_MINOR == 4 && TW_BOX2D_PATCH == 1,
              "StaticMoveDrop2D.cpp edits Box2D 2.4.1's broad phase: check it against this Box2D version");

// Box2D pairs every proxy in its moved list with all it overlaps. After thousands of
// walls are made, nearly all those pairs are static with static, which never collide;
// querying from the dynamic proxies instead finds the same pairs that can make contacts.
template <>
void b2BroadPhase::UpdatePairs<eng::StaticMoveDrop>(eng::StaticMoveDrop* drop) {
    auto isDynamic = [&](int32 id) {
        auto* fp = static_cast<b2FixtureProxy*>(m_tree.GetUserData(id));
        return fp->fixture->GetBody()->GetType() == b2_dynamicBody;
    };
    int32 statics = 0;
    for (int32 i = 0; i < m_moveCount; ++i)
        if (m_moveBuffer[i] != e_nullProxy && !isDynamic(m_moveBuffer[i])) ++statics;
    if (statics < drop->threshold) return;
    int32 kept = 0;
    for (int32 i = 0; i < m_moveCount; ++i) {
        int32 id = m_moveBuffer[i];
        if (id == e_nullProxy) continue;
        if (isDynamic(id)) m_moveBuffer[kept++] = id;
        else m_tree.ClearMoved(id);  // a moved mark would make dynamic queries skip it
    }
    m_moveCount = kept;
    // Every dynamic proxy asks again, so the pairs with the dropped ones are still found.
    struct Finder {
        b2BroadPhase* broadPhase;
        const b2Fixture* fixture;
        int32 child;
        int32 found = e_nullProxy;
        bool QueryCallback(int32 id) {
            auto* fp = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(id));
            if (fp->fixture != fixture || fp->childIndex != child) return true;
            found = id;
            return false;
        }
    };
    for (b2Body* b = drop->world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                Finder finder{this, f, child};
                m_tree.Query(&finder, f->GetAABB(child));
                if (finder.found != e_nullProxy && !m_tree.WasMoved(finder.found)) BufferMove(finder.found);
            }
    }
}
