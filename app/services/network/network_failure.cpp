/*
 * Sorts a stored exception by rethrowing it: the three network types fall through empty handlers
 * to true, while others and null give false.
 */
#include "services/network/network_failure.h"

#include "shared/utils/app_errors.h"

namespace NetworkFailure {

bool isUnreachable(const std::exception_ptr& failure) {
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ConnectionError&) {
    } catch (const HttpError&) {
    } catch (const TimeoutError&) {
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace NetworkFailure
