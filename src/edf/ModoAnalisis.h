#pragma once
// The form engine's analysis mode: true only while the missing-information
// analysis walks the points. It narrows what a point reads (only its own
// items, not those of its sub-points) and is the only mode in which the
// document writes item lines back.

inline bool ModoAnalisis = false;

// Sets the mode for a scope and restores the previous value on every exit.
class TModoAnalisisTemporal {
public:
    explicit TModoAnalisisTemporal(bool valor) : anterior_(ModoAnalisis) { ModoAnalisis = valor; }
    ~TModoAnalisisTemporal() { ModoAnalisis = anterior_; }
    TModoAnalisisTemporal(const TModoAnalisisTemporal&) = delete;
    TModoAnalisisTemporal& operator=(const TModoAnalisisTemporal&) = delete;

private:
    bool anterior_;
};
