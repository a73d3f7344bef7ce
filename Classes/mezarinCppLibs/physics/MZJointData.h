#pragma once
// One joint of a level map between two items (revolute, prismatic or distance), or the set-up value of a
// bomb or spike carried on a revolute entry. Angles are degrees, translations and lengths points.
#include <string>

#include "engine/core/Ref.h"

class MZJointData : public eng::Ref {
public:
    static constexpr const char* TYPE_REVOLUTE = "revolute";
    static constexpr const char* TYPE_PRISMATIC = "prismatic";
    static constexpr const char* TYPE_DISTANCE = "distance";

    /// A new autoreleased joint with every number 0, every flag false and every text empty, or null.
    static MZJointData* create();

    MZJointData() = default;
    ~MZJointData() override;

    /// Revolute lower limit, degrees.
    virtual float getLowerAngle() const { return lowerAngle; }
    virtual void setLowerAngle(float value) { lowerAngle = value; }
    /// Revolute upper limit, degrees.
    virtual float getUpperAngle() const { return upperAngle; }
    virtual void setUpperAngle(float value) { upperAngle = value; }
    /// Revolute motor torque.
    virtual float getMaxMotorTorque() const { return maxMotorTorque; }
    virtual void setMaxMotorTorque(float value) { maxMotorTorque = value; }
    /// Revolute or prismatic motor speed.
    virtual float getMotorSpeed() const { return motorSpeed; }
    virtual void setMotorSpeed(float value) { motorSpeed = value; }
    /// Prismatic lower limit, points.
    virtual float getLowerTranslation() const { return lowerTranslation; }
    virtual void setLowerTranslation(float value) { lowerTranslation = value; }
    /// Prismatic upper limit, points.
    virtual float getUpperTranslation() const { return upperTranslation; }
    virtual void setUpperTranslation(float value) { upperTranslation = value; }
    /// Prismatic motor force.
    virtual float getMaxMotorForce() const { return maxMotorForce; }
    virtual void setMaxMotorForce(float value) { maxMotorForce = value; }
    /// Distance spring frequency in hertz.
    virtual float getFrequencyHz() const { return frequencyHz; }
    virtual void setFrequencyHz(float value) { frequencyHz = value; }
    /// Distance spring damping ratio.
    virtual float getDampingRatio() const { return dampingRatio; }
    virtual void setDampingRatio(float value) { dampingRatio = value; }
    /// Distance length, points.
    virtual float getLength() const { return length; }
    virtual void setLength(float value) { length = value; }
    /// A bomb's count-down or a spike's phase, on the revolute entry that starts at it.
    virtual float getBreakSecond() const { return breakSecond; }
    virtual void setBreakSecond(float value) { breakSecond = value; }
    /// Whether the joint's limits apply.
    virtual bool getEnableLimit() const { return enableLimit; }
    virtual void setEnableLimit(bool value) { enableLimit = value; }
    /// Whether the joint's motor runs.
    virtual bool getEnableMotor() const { return enableMotor; }
    virtual void setEnableMotor(bool value) { enableMotor = value; }
    /// Kept from the file.
    virtual bool getUserStartMotor() const { return userStartMotor; }
    virtual void setUserStartMotor(bool value) { userStartMotor = value; }
    /// Whether the joined bodies collide with each other.
    virtual bool getCollideConnected() const { return collideConnected; }
    virtual void setCollideConnected(bool value) { collideConnected = value; }
    /// Kept from the file.
    virtual bool getUseGuide() const { return useGuide; }
    virtual void setUseGuide(bool value) { useGuide = value; }
    /// "revolute", "prismatic" or "distance".
    virtual const std::string& getJointType() const { return jointType; }
    virtual void setJointType(const std::string& value) { jointType = value; }
    /// Start: an item's display identifier and one of its keeping points, joined by ".".
    virtual const std::string& getStartID() const { return startID; }
    virtual void setStartID(const std::string& value) { startID = value; }
    /// End, in the same form.
    virtual const std::string& getEndID() const { return endID; }
    virtual void setEndID(const std::string& value) { endID = value; }
    /// Kept from the file.
    virtual const std::string& getGuideID() const { return guideID; }
    virtual void setGuideID(const std::string& value) { guideID = value; }

    /// Sets nothing; always succeeds.
    virtual bool init();

protected:
    float lowerAngle = 0;
    float upperAngle = 0;
    float maxMotorTorque = 0;
    float motorSpeed = 0;
    float lowerTranslation = 0;
    float upperTranslation = 0;
    float maxMotorForce = 0;
    float frequencyHz = 0;
    float dampingRatio = 0;
    float length = 0;
    float breakSecond = 0;
    bool enableLimit = false;
    bool enableMotor = false;
    bool userStartMotor = false;
    bool collideConnected = false;
    bool useGuide = false;
    std::string jointType;
    std::string startID;
    std::string endID;
    std::string guideID;
};
