// The shipped component; its document builders register here.
