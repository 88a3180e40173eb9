/*
 * Holds loose bodies on a moving car by recomputing their velocity each physics step. Seat stores
 * each body's pose in the car's frame, and Carry and Restore turn it back into world space with
 * the car's current pose. Only Seat and Restore mark a body as seated, so a released one stays
 * free until one of them runs.
 */
#include "game/vehicle/load_carrier.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Zorvan {

namespace {

bool TippedOver(const engine::Transform& car) {
    // The dot product is the cosine of the car's lean. The limit is about 0.259; a lean of 80
    // degrees gives 0.174, which is below it, so the car counts as tipped.
    const float cosLimit = std::cos(glm::radians(LoadCarrier::kTipOverDegrees));
    return glm::dot(car.up(), engine::Vec3(0.f, 1.f, 0.f)) < cosLimit;
}

}  // namespace

void LoadCarrier::Seat(const engine::Transform& car,
                       const std::vector<engine::Ref<engine::Rigidbody>>& load) {
    seats_.clear();
    const engine::Quat toCar = glm::inverse(car.rotation());
    for (const engine::Ref<engine::Rigidbody>& ref : load) {
        engine::Rigidbody* body = ref.get();
        // Empty references get no seat, so indexes in seats_ need not match those in load.
        if (body == nullptr) {
            continue;
        }
        const engine::Transform& t = body->transform();
        seats_.push_back(LoadSeat{ref, toCar * (t.position() - car.position()), toCar * t.rotation(), true});
    }
}

void LoadCarrier::Carry(const engine::Transform& car, const engine::Vec3& carVelocity,
                        const engine::Vec3& carAngularVelocity, float step) {
    // Written as a negation so that NaN is rejected too; the step is a divisor below.
    if (!(step > 0.f)) {
        return;
    }
    if (TippedOver(car)) {
        ReleaseAll();
        return;
    }
    const engine::Quat carRotation = car.rotation();
    for (LoadSeat& seat : seats_) {
        engine::Rigidbody* body = seat.body.get();
        if (!seat.seated || body == nullptr) {
            continue;
        }
        const engine::Vec3 offset = carRotation * seat.localPosition;
        const engine::Vec3 seatNow = car.position() + offset;
        engine::Transform& t = body->transform();
        if (glm::length(t.position() - seatNow) > kBreakDistance) {
            seat.seated = false;  // knocked off: physics has it from now on
            continue;
        }
        // Where the seat will be after this step, and the velocity that gets the body there.
        const engine::Vec3 seatNext = seatNow + (carVelocity + glm::cross(carAngularVelocity, offset)) * step;
        // Any lag is made up within one step. With the car at 10 m/s, a step of 0.02 s and a body
        // 0.1 m behind its seat, the distance is 0.2 + 0.1 = 0.3 m, so the body gets 15 m/s.
        body->SetVelocity((seatNext - t.position()) / step);
        body->SetAngularVelocity(carAngularVelocity);
        t.SetRotation(carRotation * seat.localRotation);
    }
}

void LoadCarrier::ReleaseAll() {
    for (LoadSeat& seat : seats_) {
        seat.seated = false;
    }
}

void LoadCarrier::Restore(const engine::Transform& car) {
    const engine::Quat carRotation = car.rotation();
    for (LoadSeat& seat : seats_) {
        engine::Rigidbody* body = seat.body.get();
        if (body == nullptr) {
            continue;
        }
        body->transform().SetPositionAndRotation(car.position() + carRotation * seat.localPosition,
                                                 carRotation * seat.localRotation);
        body->SetVelocity(engine::Vec3(0.f));
        body->SetAngularVelocity(engine::Vec3(0.f));
        seat.seated = true;
    }
}

std::size_t LoadCarrier::seatedCount() const {
    std::size_t n = 0;
    for (const LoadSeat& seat : seats_) {
        n += seat.seated && seat.body ? 1 : 0;
    }
    return n;
}

}  // namespace Zorvan
