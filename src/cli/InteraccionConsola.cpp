/*
 * Writes each message to the error stream as "caption: text", flushes it, and answers with
 * whatever defaultAnswer gives for the request.
 */
#include "InteraccionConsola.h"

MessageButton TInteraccionConsola::message(const MessageRequest& request)
{
    errores_ << request.caption << ": " << request.text << '\n';
    errores_.flush();
    return defaultAnswer(request);
}
