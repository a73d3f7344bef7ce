#pragma once
// Easing curves as plain functions of t in [0, 1] (Penner's equations): f(0) = 0 and f(1) = 1 exactly.
// Elastic curves take a period (amplitude 1); back curves overshoot by 1.70158.
namespace eng::easing {

float linear(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);

float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);

float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);

float circIn(float t);
float circOut(float t);
float circInOut(float t);

float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.45f);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

/// t^rate.
float rateIn(float t, float rate);
/// t^(1/rate).
float rateOut(float t, float rate);
/// u = 2t; u < 1: 0.5 u^rate, else 1 - 0.5 (2 - u)^rate.
float rateInOut(float t, float rate);

}  // namespace eng::easing
