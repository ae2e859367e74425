#include "Task.h"

Q_LOGGING_CATEGORY(lcTasks, "tovi.tasks")

namespace engine {

void Task::promise_type::unhandled_exception()
{
    // A task's failure ends that task only, as a failed step would in the frame loop.
    try {
        throw;
    } catch (const std::exception& e) {
        qCWarning(lcTasks) << "[!] A task failed:" << e.what();
    } catch (...) {
        qCWarning(lcTasks) << "[!] A task failed";
    }
}

} // namespace engine
