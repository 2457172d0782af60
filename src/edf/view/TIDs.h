#pragma once
// A set of the values 0 to 255: event identifiers and option values. A
// value outside that range is never a member.

#include <bitset>
#include <initializer_list>

class TIDs {
public:
    TIDs() = default;
    TIDs(std::initializer_list<int> valores)
    {
        for (int v : valores)
            Incluir(v);
    }
    bool Contiene(int valor) const { return valor >= 0 && valor <= 255 && bits_.test(static_cast<size_t>(valor)); }
    void Incluir(int valor)
    {
        if (valor >= 0 && valor <= 255)
            bits_.set(static_cast<size_t>(valor));
    }
    void Excluir(int valor)
    {
        if (valor >= 0 && valor <= 255)
            bits_.reset(static_cast<size_t>(valor));
    }
    bool Vacio() const { return bits_.none(); }
    bool operator==(const TIDs& otro) const { return bits_ == otro.bits_; }

private:
    std::bitset<256> bits_;
};
