#pragma once

#include "platform/desktop/LoginItem.h"

#include <QList>

// A login item whose answers the test sets: what a registration leaves
// behind and whether it fails.
class FakeLoginItem final : public LoginItem {
public:
    Status status() const override { return current; }
    std::optional<QString> setRegistered(bool on) override
    {
        asked.append(on);
        if (failure)
            return failure;
        current = on ? afterRegistering : Status::NotRegistered;
        return std::nullopt;
    }

    Status current = Status::NotRegistered;
    Status afterRegistering = Status::Enabled;
    std::optional<QString> failure;
    QList<bool> asked;
};
