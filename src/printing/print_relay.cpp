/*
 * Asks the kernel, over a NETLINK_SOCK_DIAG socket, for one local socket's peer inode and the
 * bytes still unread in its receive queue. The question names the socket by inode alone and
 * carries a fresh sequence number. Only replies with that number and that inode are read. Replies
 * left over from an earlier call are drained first. Any fact the kernel does not report keeps the
 * value the caller put in facts.
 */
#include "printing/print_relay.h"

#include <atomic>
#include <cstdint>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>

bool AskLocalSocket(int asking, unsigned inode, LocalSocketFacts& facts)
{
    // Aligned so that the buffer can be walked in place as nlmsghdr records.
    alignas(nlmsghdr) char answer[1024];
    // An answer a wait gave up on is not taken for this question's.
    while (::recv(asking, answer, sizeof answer, MSG_DONTWAIT) > 0) {
    }
    // Shared by every thread, so callers running at the same time get different sequence numbers.
    static std::atomic<unsigned> questions{0};
    const unsigned question = ++questions;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.header.nlmsg_seq = question;
    ask.request.sdiag_family = AF_UNIX;
    // Every state, so the socket is found whether listening, connected or closing.
    ask.request.udiag_states = ~0u;
    ask.request.udiag_ino = inode;
    ask.request.udiag_show = UDIAG_SHOW_PEER | UDIAG_SHOW_RQLEN;
    // No cookie: the socket is known by its number alone.
    ask.request.udiag_cookie[0] = ask.request.udiag_cookie[1] = ~0u;
    // An nl_pid of zero addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(asking, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
        static_cast<ssize_t>(sizeof ask))
        return false;
    const ssize_t got = ::recv(asking, answer, sizeof answer, 0);
    if (got <= 0)
        return false;
    bool told = false;
    size_t left = static_cast<size_t>(got);
    for (auto* header = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(header, left);
         header = NLMSG_NEXT(header, left)) {
        // Skips late replies, NLMSG_ERROR answers and messages too short to hold a unix_diag_msg.
        if (header->nlmsg_seq != question || header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
            header->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)))
            continue;
        const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
        if (message->udiag_ino != inode)
            continue;
        // True once the socket itself answered, even if it sent neither attribute.
        told = true;
        // The attributes follow the fixed message and span the rest of the header's length.
        auto attributesLeft = static_cast<unsigned>(header->nlmsg_len - NLMSG_LENGTH(sizeof *message));
        for (auto* attribute = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(message) + 1);
             RTA_OK(attribute, attributesLeft); attribute = RTA_NEXT(attribute, attributesLeft)) {
            if (attribute->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(attribute) >= sizeof(std::uint32_t))
                facts.peer = *static_cast<const std::uint32_t*>(RTA_DATA(attribute));
            else if (attribute->rta_type == UNIX_DIAG_RQLEN && RTA_PAYLOAD(attribute) >= sizeof(unix_diag_rqlen))
                facts.unread = static_cast<const unix_diag_rqlen*>(RTA_DATA(attribute))->udiag_rqueue;
        }
    }
    return told;
}
