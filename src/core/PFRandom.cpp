// Random picks of PF.
#include <cstdlib>

#include "core/PF.h"

// Draws k different numbers from 0 to n-1 by removing each pick from the pool. With k at or above
// n, all n come back in ascending order, without a random draw.
std::vector<int> PF::of_get_rand_postions(int n, int k) {
    std::vector<int> result;
    if (n <= 0 || k <= 0) return result;
    std::vector<int> pool(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) pool[static_cast<std::size_t>(i)] = i;
    if (k >= n) return pool;
    result.reserve(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
        const std::size_t at = static_cast<std::size_t>(std::rand()) % pool.size();
        result.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return result;
}
