#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Hearthly::Merge
{

// The storage behind the board's small object pools: owns every object it ever made and hands
// out the ones put back before making new ones, so a warm pool allocates nothing.
template <typename T>
class FreeList
{
public:
    // A kept object, or a new one from make() (which returns std::unique_ptr<T>); `created` says
    // which, so the pool can set a new object up once.
    template <typename Make>
    T& Take(Make&& make, bool& created)
    {
        created = _free.empty();
        if (!created)
        {
            T* item = _free.back();
            _free.pop_back();
            return *item;
        }
        _all.push_back(make());
        return *_all.back();
    }

    void PutBack(T& item) { _free.push_back(&item); }

    // Makes objects until `count` exist, all free, so that a pool whose size is known ahead
    // allocates nothing in play.
    template <typename Make>
    void Prewarm(size_t count, Make&& make)
    {
        _all.reserve(count);
        _free.reserve(count);
        while (_all.size() < count)
        {
            _all.push_back(make());
            _free.push_back(_all.back().get());
        }
    }

    size_t CreatedCount() const { return _all.size(); }
    size_t TakenCount() const { return _all.size() - _free.size(); }

private:
    std::vector<std::unique_ptr<T>> _all;
    std::vector<T*> _free;
};

} // namespace Hearthly::Merge
