/*
 * Runs a test body and turns the refusal or I/O error it throws into a Stop value; other
 * exceptions pass through both functions unchanged.
 */
#include "testsupport/stop_outcome.hpp"

namespace gw::testing {

Stop outcome_of(const std::function<void()>& body) {
    try {
        body();
    } catch (const InputRefused& refused) {
        return Stop{EXIT_INPUT_STOP, refused.console_text, refused.reason};
    } catch (const IoError& error) {
        return Stop{EXIT_RUNTIME_ERROR, {}, error.text};
    }
    return Stop{};
}

void rethrow_as_stop(const std::function<void()>& body) {
    const Stop stop = outcome_of(body);
    if (stop.status >= 0) throw stop;
}

} // namespace gw::testing
