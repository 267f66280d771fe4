#pragma once

#include <QVariant>

#include <string>

// A defaults value with its exact type spelled out, so that 3 and 3.0, or -0.0 and
// 0.0, differ: "integer(3)", "double(-0)", "array[text(a),]", "absent", ...
std::string describe(const QVariant& v);
