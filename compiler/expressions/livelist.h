#pragma once
// Items of one kind kept on a list while they live, so that what a compile
// error leaves behind in half-built trees and values can be freed when the
// compilation ends.  Each item sits in a cell with the two links in front of
// it; the item itself is an ordinary struct that may be copied freely.
// Freed cells are kept for the next New instead of going back to the heap:
// a compilation makes and frees nodes for nearly every operand it reads,
// and never holds more at once than its deepest statement needs.

#include <cstddef>

template <typename T>
class TLiveList {
public:
    T* New()
    {
        TCell* cell = spare_;
        if (cell != nullptr) {
            spare_ = cell->Next;
            *cell = TCell{};
        } else {
            cell = new TCell{};
        }
        cell->Next = head_;
        if (head_ != nullptr)
            head_->Prev = cell;
        head_ = cell;
        return &cell->Item;
    }

    // Frees one item made by New.
    void Free(T* item)
    {
        TCell* cell = CellOf(item);
        if (cell->Prev != nullptr)
            cell->Prev->Next = cell->Next;
        else
            head_ = cell->Next;
        if (cell->Next != nullptr)
            cell->Next->Prev = cell->Prev;
        cell->Next = spare_;
        spare_ = cell;
    }

    // Frees every item still alive, calling `before` on each first, and
    // gives the kept cells back to the heap.
    template <typename F>
    void FreeAll(F before)
    {
        while (head_ != nullptr) {
            TCell* next = head_->Next;
            before(head_->Item);
            delete head_;
            head_ = next;
        }
        while (spare_ != nullptr) {
            TCell* next = spare_->Next;
            delete spare_;
            spare_ = next;
        }
    }
    void FreeAll()
    {
        FreeAll([](T&) {});
    }

private:
    struct TCell {
        TCell* Prev = nullptr;
        TCell* Next = nullptr;
        T Item{};
    };

    static TCell* CellOf(T* item)
    {
        return reinterpret_cast<TCell*>(reinterpret_cast<char*>(item) - offsetof(TCell, Item));
    }

    TCell* head_ = nullptr;
    TCell* spare_ = nullptr;   // freed cells, linked through Next
};
