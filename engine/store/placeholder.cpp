// replaced by the record store
