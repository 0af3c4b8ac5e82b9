#include "platform/physics/BulletWorldSetup.h"

#include "platform/physics/BulletConvert.h"

namespace tw {

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    if (m_nonStaticRigidBodies.size() > 0)
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto id0 = static_cast<size_t>(p0->m_uniqueId), id1 = static_cast<size_t>(p1->m_uniqueId);
    const uint8_t k0 = id0 < kinds.size() ? kinds[id0] : 0;
    const uint8_t k1 = id1 < kinds.size() ? kinds[id1] : 0;
    if ((k0 | k1) & kDynamic) return true;
    return ((k0 & kTrigger) && (k1 & kBody)) || ((k1 & kTrigger) && (k0 & kBody));
}

void PairFilter::NoteKind(const btCollisionObject& o) {
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    const auto id = static_cast<size_t>(proxy->m_uniqueId);
    if (id >= kinds.size()) kinds.resize(id + 1, 0);
    uint8_t k = 0;
    if (!o.isStaticOrKinematicObject()) k |= kDynamic;
    if (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) k |= kTrigger;
    if (o.getInternalType() == btCollisionObject::CO_RIGID_BODY) k |= kBody;
    kinds[id] = k;
}

BulletWorldSetup::BulletWorldSetup(const PhysicsSettings& settings) {
    // One absolute threshold for every pair: Bullet's default scales it by shape size, which for a
    // 1.5 cm ball drops resting contacts every other step.
    gContactBreakingThreshold = settings.ContactBreakingThreshold;
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() &
                                  ~btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD);
    // Bullet's default sphere-box pair goes through GJK, which treats the ball as a point inside a margin
    // of its whole radius: against a box thinner than a few ball widths it finds no first contact and
    // lets the 1.5 cm ball sink through a 1 cm plate. The dedicated sphere-box test does not.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dynamics.setGravity(bt::ToBt(settings.Gravity));
    dynamics.getSolverInfo().m_numIterations = settings.SolverIterations;
    // Bullet skips the swept test for motions under 4 cm a step: more than the ball's width.
    dynamics.getDispatchInfo().m_allowedCcdPenetration = settings.ContactOffset;
    // Static objects are left asleep; their owners update their bounds when they move.
    dynamics.setForceUpdateAllAabbs(false);
    filter.kinds.reserve(1024);
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
}

}  // namespace tw
