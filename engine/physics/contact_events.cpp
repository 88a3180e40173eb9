// Trigger and collision events, derived by comparing the touching pairs of colliders
// after each step with those of the step before.
#include <algorithm>
#include <iterator>

#include "engine/physics/simulation.h"

namespace engine::detail {

namespace {

using Role = ObjectTag::Role;

const ObjectTag* TagOf(const btCollisionObject* o) {
    return static_cast<const ObjectTag*>(o->getUserPointer());
}

// The smaller id goes in the high half, so both orders give one key: ids 7 and 3 make (3 << 32) |
// 7 either way.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

bool KeyHas(std::uint64_t key, std::uint32_t id) {
    return (key >> 32) == id || (key & 0xffffffffu) == id;
}

// Every enabled component of the collider's object and, when the body sits elsewhere, of
// the body's object. The lists are copied first: hooks may add components.
template <class F>
void ForEachReceiver(const Ref<Collider>& self, const Ref<Rigidbody>& body, F&& call) {
    const auto deliver = [&](Object& o) {
        std::vector<Ref<Component>> receivers;
        receivers.reserve(o.components().size());
        for (const auto& c : o.components()) {
            receivers.emplace_back(c.get());
        }
        // Each receiver is checked again just before its call, since an earlier hook may have
        // destroyed or disabled it.
        for (const auto& r : receivers) {
            Component* c = r.get();
            if (c != nullptr && !c->destroying() && c->isActiveAndEnabled()) {
                call(*c);
            }
        }
    };
    Object* own = nullptr;
    if (Collider* c = self.get()) {
        own = &c->object();
        deliver(*own);
    }
    // Comparing objects keeps one that holds both collider and body from being told twice. The
    // body is looked up only after the first delivery, whose hooks may have removed it.
    if (Rigidbody* b = body.get(); b != nullptr && &b->object() != own) {
        deliver(b->object());
    }
}

}  // namespace

// Reduces Bullet's manifolds to a sorted list of touching collider pairs. A pair may still appear
// several times, from different manifolds or from alternating points of two compounds; readers
// step over the repeats by key.
void Simulation::CollectTouches() {
    touches_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        if (t0 == nullptr || t1 == nullptr) {
            continue;
        }
        if (Quiet(*m->getBody0(), *t0) && Quiet(*m->getBody1(), *t1)) {
            continue;  // unchanged since it was last read: its pairs carry over (UpdateContacts)
        }
        ++work_.manifoldsRead;
        Collider* last0 = nullptr;
        Collider* last1 = nullptr;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0.f) {
                continue;  // near, not touching
            }
            Collider* c0 = ColliderFor(*t0, p.m_index0);
            Collider* c1 = ColliderFor(*t1, p.m_index1);
            // Neighbouring points of a manifold often belong to the same pair, so comparing with
            // the last pair drops most repeats cheaply.
            if (c0 == nullptr || c1 == nullptr || (c0 == last0 && c1 == last1)) {
                continue;
            }
            last0 = c0;
            last1 = c1;
            const std::uint32_t id0 = StateOf(*c0).id;
            const std::uint32_t id1 = StateOf(*c1).id;
            // `a` is the collider with the lower id, whichever body Bullet lists first, so the
            // sides of a pair mean the same in every step.
            touches_.push_back(Touch{PairKey(id0, id1), id0 < id1 ? c0 : c1, id0 < id1 ? c1 : c0, i});
        }
    }
    // Key order lets UpdateContacts merge this list with pairs_; manifold order within a key lets
    // FillContacts recognise repeats by looking one entry back.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });
}

// `first` must be the first touch with the event's key. The touches hold manifold indices, so this
// has to run before hooks get a chance to change the simulation.
void Simulation::FillContacts(ContactEvent& e, const std::vector<Touch>& touches, std::size_t first) const {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    for (std::size_t k = first; k < touches.size() && touches[k].key == e.key; ++k) {
        // One pass over a manifold already takes all points of this pair; a second would add them
        // twice.
        if (k > first && touches[k].manifold == touches[k - 1].manifold) {
            continue;
        }
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(touches[k].manifold);
        const ObjectTag& t0 = *TagOf(m->getBody0());
        const ObjectTag& t1 = *TagOf(m->getBody1());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0.f) {
                continue;
            }
            const Collider* c0 = ColliderFor(t0, p.m_index0);
            const Collider* c1 = ColliderFor(t1, p.m_index1);
            // Bullet's normal points from body 1 towards body 0.
            Vec3 towardsA;
            if (c0 == a && c1 == b) {
                towardsA = ToVec(p.m_normalWorldOnB);
            } else if (c0 == b && c1 == a) {
                towardsA = -ToVec(p.m_normalWorldOnB);
            } else {
                // A compound's manifold can also hold points of its other colliders, which belong
                // to other pairs.
                continue;
            }
            const Vec3 point = 0.5f * (ToVec(p.getPositionWorldOnA()) + ToVec(p.getPositionWorldOnB()));
            e.forA.contacts.push_back(ContactPoint{point, towardsA, p.getDistance(), a, b});
            e.forB.contacts.push_back(ContactPoint{point, -towardsA, p.getDistance(), b, a});
        }
    }
}

// Builds both sides' views of one event. A side without a body counts as standing still: if `a`
// moves at 3 along x into static geometry, forA gets -3 and forB gets +3. Contacts are left empty
// for FillContacts.
Simulation::ContactEvent Simulation::MakeEvent(bool enter, std::uint64_t key, Collider& a, Collider& b,
                                               bool trigger) {
    ContactEvent e;
    e.enter = enter;
    e.trigger = trigger;
    e.key = key;
    e.a = &a;
    e.b = &b;
    e.bodyA = StateOf(a).body;
    e.bodyB = StateOf(b).body;
    const auto velocityOf = [](const Ref<Rigidbody>& body) {
        const Rigidbody* rb = body.get();
        return rb != nullptr ? ToVec(StateOf(*rb).preStepVelocity) : Vec3(0.f);
    };
    const Vec3 va = velocityOf(e.bodyA);
    const Vec3 vb = velocityOf(e.bodyB);
    e.forA.collider = &b;
    e.forA.rigidbody = e.bodyB.get();
    e.forA.relativeVelocity = vb - va;
    e.forB.collider = &a;
    e.forB.rigidbody = e.bodyA.get();
    e.forB.relativeVelocity = va - vb;
    return e;
}

// Tells whether an object's manifolds can be skipped. A body must be inactive now and have
// activeBefore unset, so one that has just fallen asleep is still read. CollectTouches needs both
// objects of a manifold to be quiet.
bool Simulation::Quiet(const btCollisionObject& o, const ObjectTag& tag) const {
    if (o.isActive()) {
        return false;
    }
    if (tag.role == Role::Compound) {
        return !StateOf(*tag.body).activeBefore;
    }
    // Static: Bullet never wakes it, but a new pose (or a new Bullet object) changes its pairs.
    return tag.collider != nullptr && StateOf(*tag.collider).placedAt != contactRound_;
}

// Asks the same of the Bullet object that carries this collider: its own, or its body's compound.
// One not attached, or whose body is out of the world, is never quiet, so its old pairs are not
// carried over.
bool Simulation::Quiet(const Collider& c) const {
    const ColliderState& s = StateOf(c);
    if (!s.attached) {
        return false;
    }
    if (s.object) {
        return Quiet(*s.object, s.tag);
    }
    const BodyState& b = StateOf(*s.body);
    return b.inWorld && Quiet(*b.body, b.tag);
}

// Walks the old pairs and the new touches together, both sorted by key. With old keys 2 and 5 and
// touches 5, 5, 9, pair 2 ends unless both its colliders are quiet, 5 carries on and 9 begins.
void Simulation::UpdateContacts() {
    CollectTouches();
    nextPairs_.clear();
    std::vector<ContactEvent> events;

    std::size_t i = 0;
    std::size_t j = 0;
    const auto skipKey = [&](std::size_t from) {
        const std::uint64_t key = touches_[from].key;
        while (from < touches_.size() && touches_[from].key == key) {
            ++from;
        }
        return from;
    };
    while (i < pairs_.size() || j < touches_.size()) {
        const bool haveOld = i < pairs_.size();
        const bool haveNew = j < touches_.size();
        if (haveNew && (!haveOld || touches_[j].key < pairs_[i].key)) {
            const Touch& t = touches_[j];
            const bool trigger = t.a->isTrigger() || t.b->isTrigger();
            // Both entered flags start false; Deliver sets them as each side is told.
            nextPairs_.push_back(PairRecord{t.key, t.a, t.b, trigger, false, false});
            ContactEvent e = MakeEvent(true, t.key, *t.a, *t.b, trigger);
            if (!trigger) {
                FillContacts(e, touches_, j);
            }
            events.push_back(std::move(e));
            j = skipKey(j);
        } else if (haveOld && (!haveNew || pairs_[i].key < touches_[j].key)) {
            PairRecord& p = pairs_[i];
            Collider* a = p.a.get();
            Collider* b = p.b.get();
            if (a != nullptr && b != nullptr && Quiet(*a) && Quiet(*b)) {
                // Appending in key order keeps nextPairs_ sorted, as FindPair and the next merge
                // require.
                nextPairs_.push_back(std::move(p));  // its manifolds were not read: still touching
            } else if ((p.enteredA || p.enteredB) && a != nullptr && b != nullptr) {
                ContactEvent e = MakeEvent(false, p.key, *a, *b, p.trigger);
                e.toA = p.enteredA;
                e.toB = p.enteredB;
                events.push_back(std::move(e));
            }
            ++i;
        } else {
            // The old record moves over with its entered flags, so a continuing pair raises no
            // event.
            nextPairs_.push_back(std::move(pairs_[i]));
            ++i;
            j = skipKey(j);
        }
    }
    // Must come before Dispatch: Deliver looks pairs up in pairs_, and a hook that removes a
    // collider has to act on the new list.
    std::swap(pairs_, nextPairs_);
    // Exits first, so that an object moving from one volume to the next leaves before it enters.
    std::stable_partition(events.begin(), events.end(), [](const ContactEvent& e) { return !e.enter; });
    // From here a static collider stamped with the old round counts as settled again.
    ++contactRound_;
    Dispatch(events);
}

// Returns the exits instead of raising them, so pairs_ is already consistent when the caller
// delivers them. Only sides that heard the enter are marked. Erasing keeps the remaining pairs
// sorted.
std::vector<Simulation::ContactEvent> Simulation::RemovePairsOf(const Collider& c) {
    std::vector<ContactEvent> exits;
    const std::uint32_t id = StateOf(c).id;
    for (PairRecord& p : pairs_) {
        if (!KeyHas(p.key, id)) {
            continue;
        }
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if ((p.enteredA || p.enteredB) && a != nullptr && b != nullptr) {
            ContactEvent e = MakeEvent(false, p.key, *a, *b, p.trigger);
            e.toA = p.enteredA;
            e.toB = p.enteredB;
            exits.push_back(std::move(e));
        }
    }
    std::erase_if(pairs_, [id](const PairRecord& p) { return KeyHas(p.key, id); });
    return exits;
}

// Binary search, so pairs_ must be sorted by key. The pointer is good only until pairs_ next
// changes.
Simulation::PairRecord* Simulation::FindPair(std::uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const PairRecord& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void Simulation::Dispatch(std::vector<ContactEvent>& events) {
    for (ContactEvent& e : events) {
        Deliver(e);
    }
}

void Simulation::Deliver(ContactEvent& e) {
    const auto toSide = [&](bool sideA) {
        const Ref<Collider>& self = sideA ? e.a : e.b;
        const Ref<Rigidbody>& body = sideA ? e.bodyA : e.bodyB;
        const Ref<Collider>& other = sideA ? e.b : e.a;
        const Collision& collision = sideA ? e.forA : e.forB;
        ForEachReceiver(self, body, [&](Component& c) {
            // Looked up again for each receiver, because the previous one's hook may have
            // destroyed the other collider.
            Collider* o = other.get();
            if (o == nullptr) {
                return;
            }
            if (e.trigger) {
                e.enter ? c.OnTriggerEnter(*o) : c.OnTriggerExit(*o);
            } else {
                e.enter ? c.OnCollisionEnter(collision) : c.OnCollisionExit(collision);
            }
        });
    };
    if (!e.enter) {
        if (e.toA) {
            toSide(true);
        }
        if (e.toB) {
            toSide(false);
        }
        return;
    }
    // An enter reaches a side only while the pair lasts: a hook of the first side may end it
    // (by disabling a collider), and then the second side hears nothing of it.
    PairRecord* p = FindPair(e.key);
    // The pair may have ended through an earlier event's hook, or side A may have been told
    // already.
    if (p == nullptr || p->enteredA) {
        return;
    }
    // Set before the hooks run: if one of them ends the pair, RemovePairsOf sees the flag and side
    // A gets its exit.
    p->enteredA = true;
    toSide(true);
    // The hooks may have changed pairs_, so the old pointer cannot be reused.
    p = FindPair(e.key);
    if (p == nullptr) {
        return;
    }
    p->enteredB = true;
    toSide(false);
}

}  // namespace engine::detail
