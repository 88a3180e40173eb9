/*
 * Replaces Bullet's collision algorithm for a convex shape against a triangle mesh with one that
 * runs a separate child algorithm per nearby triangle. On each pass the mesh hands the triangles
 * inside the convex shape's widened bounds to a visitor, which finds or creates the child for that
 * triangle and lets it write contacts into the shared result. Children are kept between passes so
 * that their manifolds persist, and those not visited in the current pass are freed.
 * InstallMeshContacts has to run on a dispatcher before it picks algorithms for such pairs,
 * because a pair keeps the algorithm it was given.
 */
#include "engine/physics/mesh_contacts.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace engine::detail {

namespace {

class MeshContactAlgorithm final : public btActivatingCollisionAlgorithm {
  public:
    MeshContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                         bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {}

    ~MeshContactAlgorithm() override {
        // The children are owned here and came from the dispatcher, so clearing the vector alone
        // would leak them and their manifolds.
        for (Child& c : children_) {
            Free(c.algorithm);
        }
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        // Bullet passes the pair in either order. swapped_ was fixed at creation and tells which
        // side is the mesh; the cast below relies on it.
        const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
        const auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());

        // The convex shape's bounds in the mesh's frame, widened by the margins and by the
        // distance at which contacts are kept: a box resting exactly on the mesh must still
        // find the triangles under it, or its contacts would vanish for a step.
        btVector3 lo;
        btVector3 hi;
        // Takes the convex shape into the mesh's own space, where the triangles are stored. With
        // both unrotated, a mesh at x = 10 and a box at x = 12 give x = 2.
        const btTransform convexInMesh = mesh->getWorldTransform().inverse() * convex->getWorldTransform();
        const btCollisionShape* shape = convex->getCollisionShape();
        shape->getAabb(convexInMesh, lo, hi);
        const btScalar extra = concave->getMargin() + result->m_closestPointDistanceThreshold +
                               shape->getContactBreakingThreshold(gContactBreakingThreshold);
        lo -= btVector3(extra, extra, extra);
        hi += btVector3(extra, extra, extra);

        // A new number makes the stamps of earlier passes stale. ChildFor stamps what the visitor
        // reaches, so after the walk a child with an older stamp belongs to a triangle outside the
        // bounds.
        ++pass_;
        // Triangles are exact: the mesh's margin only pads its bounds (collision_mesh.cpp).
        TriangleVisitor visitor(*this, convex, mesh, 0.f, info, result);
        concave->processAllTriangles(&visitor, lo, hi);

        // Triangles no longer near the shape give up their algorithms and manifolds.
        std::erase_if(children_, [this](Child& c) {
            if (c.pass == pass_) {
                return false;
            }
            // The predicate runs once per element, so a dropped child is freed exactly once,
            // before its entry is overwritten or erased.
            Free(c.algorithm);
            return true;
        });
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 means no impact before the end of the step, so this pair never shortens
        // a body's motion.
        return 1.f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // Children are sorted by key, so manifolds come out in part and triangle order, whatever
        // order the mesh visited the triangles in.
        for (Child& c : children_) {
            c.algorithm->getAllContactManifolds(manifolds);
        }
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            // The dispatcher later returns this memory to its own allocator, so the object must be
            // built in place there and not with plain new.
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(MeshContactAlgorithm));
            return new (memory) MeshContactAlgorithm(ci, body0, body1, m_swapped);
        }
    };

  private:
    struct Child {
        std::uint64_t key;  // part and triangle index
        btCollisionAlgorithm* algorithm;
        std::uint64_t pass;
    };

    // Lives for one processAllTriangles call and borrows everything it refers to; only the
    // children it obtains through the owner outlast it.
    class TriangleVisitor final : public btTriangleCallback {
      public:
        TriangleVisitor(MeshContactAlgorithm& owner, const btCollisionObjectWrapper* convex,
                        const btCollisionObjectWrapper* mesh, btScalar margin, const btDispatcherInfo& info,
                        btManifoldResult* result)
            : owner_(owner), convex_(convex), mesh_(mesh), margin_(margin), info_(info), result_(result) {}

        void processTriangle(btVector3* corners, int partId, int triangleIndex) override {
            btTriangleShape triangle(corners[0], corners[1], corners[2]);
            triangle.setMargin(margin_);
            // The triangle and its wrapper exist only during this call. The wrapper still names
            // the mesh's collision object and transform, so contacts belong to the mesh, while the
            // shape is the single triangle.
            const btCollisionObjectWrapper wrapper(mesh_, &triangle, mesh_->getCollisionObject(),
                                                   mesh_->getWorldTransform(), partId, triangleIndex);
            btCollisionAlgorithm* algorithm = owner_.ChildFor(partId, triangleIndex, convex_, &wrapper);

            // Contacts are reported against the triangle, keeping the convex side's identifiers
            // (a compound's child index) as they are.
            const bool meshIsBody0 = result_->getBody0Internal() == mesh_->getCollisionObject();
            // The result is shared by all triangles and by the caller, so the original wrapper is
            // put back after the child has run. Otherwise it would point at a wrapper that is gone
            // from the stack.
            const btCollisionObjectWrapper* saved =
                meshIsBody0 ? result_->getBody0Wrap() : result_->getBody1Wrap();
            if (meshIsBody0) {
                result_->setBody0Wrap(&wrapper);
                result_->setShapeIdentifiersA(partId, triangleIndex);
            } else {
                result_->setBody1Wrap(&wrapper);
                result_->setShapeIdentifiersB(partId, triangleIndex);
            }
            // The convex shape goes first whatever the outer order, matching the order used in
            // findAlgorithm when the child was created.
            algorithm->processCollision(convex_, &wrapper, info_, result_);
            if (meshIsBody0) {
                result_->setBody0Wrap(saved);
            } else {
                result_->setBody1Wrap(saved);
            }
        }

      private:
        MeshContactAlgorithm& owner_;
        const btCollisionObjectWrapper* convex_;
        const btCollisionObjectWrapper* mesh_;
        btScalar margin_;
        const btDispatcherInfo& info_;
        btManifoldResult* result_;
    };

    // Returns the child algorithm of a triangle, creating it on first sight, and stamps it with
    // the current pass so that it survives the clean-up in processCollision. Binary search needs
    // children_ to stay sorted by key.
    btCollisionAlgorithm* ChildFor(int partId, int triangleIndex, const btCollisionObjectWrapper* convex,
                                   const btCollisionObjectWrapper* triangle) {
        // The part goes in the upper 32 bits and the triangle in the lower: part 1, triangle 5
        // gives 4294967296 + 5 = 4294967301. Going through uint32_t first keeps a negative index
        // from spreading its sign into the other half.
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(partId)) << 32) |
                                  static_cast<std::uint32_t>(triangleIndex);
        auto at = std::lower_bound(children_.begin(), children_.end(), key,
                                   [](const Child& c, std::uint64_t k) { return c.key < k; });
        if (at == children_.end() || at->key != key) {
            // Its own manifold: none is passed, so the algorithm makes one when it first touches.
            btCollisionAlgorithm* created =
                m_dispatcher->findAlgorithm(convex, triangle, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            // Inserting at the lower bound keeps the order. The insertion may move the vector's
            // storage, so the iterator it returns replaces the old one.
            at = children_.insert(at, Child{key, created, pass_});
        }
        at->pass = pass_;
        return at->algorithm;
    }

    void Free(btCollisionAlgorithm* algorithm) {
        // The object was built with placement new in dispatcher memory, so it is destroyed by hand
        // before the memory is handed back; delete would go to the wrong allocator.
        algorithm->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(algorithm);
    }

    bool swapped_;
    std::uint64_t pass_ = 0;
    std::vector<Child> children_;  // by key
};

MeshContactAlgorithm::CreateFunc& MeshFirst() {
    static MeshContactAlgorithm::CreateFunc f = [] {
        MeshContactAlgorithm::CreateFunc c;
        // Bullet leaves m_swapped false by default, which suits ConvexFirst; here the mesh is body
        // 0. The dispatcher stores a pointer to the function object, hence the static.
        c.m_swapped = true;
        return c;
    }();
    return f;
}

MeshContactAlgorithm::CreateFunc& ConvexFirst() {
    static MeshContactAlgorithm::CreateFunc f;
    return f;
}

}  // namespace

void InstallMeshContacts(btCollisionDispatcher& dispatcher) {
    // Both orders are registered because the dispatcher looks algorithms up by the ordered pair of
    // types: 3 convex types times 2 mesh types times 2 orders makes 12 entries.
    for (int convex : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        for (int mesh : {TRIANGLE_MESH_SHAPE_PROXYTYPE, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE}) {
            dispatcher.registerCollisionCreateFunc(convex, mesh, &ConvexFirst());
            dispatcher.registerCollisionCreateFunc(mesh, convex, &MeshFirst());
        }
    }
}

}  // namespace engine::detail
