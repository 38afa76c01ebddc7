#pragma once
// A list of slips that owns its items.
#include "banking/qzTitulo.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace banking {

class TqzTituloList {
public:
    int Count() const { return static_cast<int>(itens_.size()); }
    bool Empty() const { return itens_.empty(); }

    // Appends a copy of ATitulo (the caller keeps its own slip) and returns its index.
    int Add(const TqzTitulo& ATitulo);
    // Inserts the slip itself at Index; the list owns it from then on.
    void Insert(int Index, std::unique_ptr<TqzTitulo> ATitulo);
    TqzTitulo& GetItem(int Index) const;
    TqzTitulo& Items(int Index) const { return GetItem(Index); }
    TqzTitulo& operator[](int Index) const { return GetItem(Index); }
    // Replaces the item at Index; the replaced slip is destroyed.
    void SetItem(int Index, std::unique_ptr<TqzTitulo> ATitulo);
    // Position of that very slip, or -1.
    int IndexOf(const TqzTitulo* ATitulo) const;
    // Removes and destroys that slip; its former index, or -1.
    int Remove(const TqzTitulo* ATitulo);
    void Clear() { itens_.clear(); }

    // Index of the first item from AStartAt on whose class is T (AExact) or derives from T;
    // -1 when none.
    template <class T>
    int FindInstanceOf(bool AExact, int AStartAt) const {
        for (int i = std::max(AStartAt, 0); i < Count(); ++i) {
            TqzTitulo* item = itens_[static_cast<std::size_t>(i)].get();
            if (AExact ? typeid(*item) == typeid(T) : dynamic_cast<T*>(item) != nullptr) return i;
        }
        return -1;
    }

private:
    void ChecarIndice(int Index, int limite) const;
    std::vector<std::unique_ptr<TqzTitulo>> itens_;
};

}  // namespace banking
